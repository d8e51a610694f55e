#pragma once
// Starts programs by argument list, never through a shell, and collects them once they have exited so
// that none is left behind as a zombie.
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

class SpawnedProcesses {
public:
    /// Starts argv[0] (looked up on PATH) with the arguments as they stand. False (logged) when it
    /// cannot be started, e.g. when the program is not installed. exited, when given, runs from Reap once
    /// the program has ended, with whether it exited with status 0.
    bool Spawn(const std::vector<std::string>& argv, std::function<void(bool succeeded)> exited = {});
    /// Collects the programs that have exited and runs their exit callbacks; never waits.
    void Reap();
    /// Programs started and not yet collected.
    size_t running() const { return pids_.size(); }

private:
    struct Spawned {
        pid_t pid;
        std::function<void(bool)> exited;
    };
    std::vector<Spawned> pids_;
};

} // namespace platform
