#pragma once
// Starts programs by argument list, never through a shell, and collects them once they have exited so
// that none is left behind as a zombie.
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

class SpawnedProcesses {
public:
    /// Starts argv[0] (looked up on PATH) with the arguments as they stand. False (logged) when it
    /// cannot be started, e.g. when the program is not installed.
    bool Spawn(const std::vector<std::string>& argv);
    /// Collects the programs that have exited; never waits.
    void Reap();
    /// Programs started and not yet collected.
    size_t running() const { return pids_.size(); }

private:
    std::vector<pid_t> pids_;
};

} // namespace platform
