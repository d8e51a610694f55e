/*
 * Spawn starts a child and records it in pids_; Reap, called regularly, collects those that ended
 * and only then runs their callbacks.
 */
#include "platform/desktop/device/SpawnedProcesses.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves this declaration to the program; passing it on gives the child our environment.
extern char** environ;

namespace platform {

bool SpawnedProcesses::Spawn(const std::vector<std::string>& argv, std::function<void(bool)> exited) {
    if (argv.empty() || argv[0].empty()) {
        engine::Log::Error("Cannot start a program: no program named");
        return false;
    }
    // These pointers borrow argv's strings, which outlast the spawn call; the list must end with a
    // null.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // The error comes back as the result, not in errno.
    const int error = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (error != 0) {
        engine::Log::Warning("Cannot start " + argv[0] + ": " + std::strerror(error));
        return false;
    }
    pids_.push_back({pid, std::move(exited)});
    return true;
}

void SpawnedProcesses::Reap() {
    std::vector<std::function<void()>> reports;
    std::erase_if(pids_, [&reports](Spawned& spawned) {
        int status = 0;
        // Gives 0 while the child runs, its pid once collected and -1 on error. Exit status 3 or
        // death by a signal both report false.
        const pid_t done = waitpid(spawned.pid, &status, WNOHANG);
        if (done != spawned.pid && done >= 0) return false;
        // Exited, or no longer ours to wait for (which tells nothing of how it went).
        const bool succeeded = done == spawned.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (spawned.exited)
            reports.push_back([exited = std::move(spawned.exited), succeeded] { exited(succeeded); });
        return true;
    });
    // After the list is settled: a callback may start another program.
    for (auto& report : reports)
        report();
}

} // namespace platform
