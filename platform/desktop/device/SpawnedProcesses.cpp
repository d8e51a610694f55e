/*
 * Launches child programs with posix_spawnp and keeps their process ids until a non-blocking
 * waitpid has collected them. Spawn records an id only after a successful start. Reap has to be
 * called again and again, as one call collects just the programs that have exited by then.
 */
#include "platform/desktop/device/SpawnedProcesses.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace platform {

bool SpawnedProcesses::Spawn(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) {
        engine::Log::Error("Cannot start a program: no program named");
        return false;
    }
    std::vector<char*> args;
    // The pointers borrow from the strings in argv; the null entry added last tells posix_spawnp
    // where the list ends.
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (error != 0) {
        engine::Log::Warning("Cannot start " + argv[0] + ": " + std::strerror(error));
        return false;
    }
    pids_.push_back(pid);
    return true;
}

void SpawnedProcesses::Reap() {
    std::erase_if(pids_, [](pid_t pid) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        return done == pid || done < 0; // exited, or no longer ours to wait for
    });
}

} // namespace platform
