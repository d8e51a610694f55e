/*
 * Starts a child program with its stdin and stdout on two pipes and exchanges lines of text with
 * it. Send fills one pipe; NewLines drains the other without blocking, and WaitForOutput can sleep
 * until there is something to drain. Once the child has been reaped its code stays in exitCode_,
 * which keeps later calls from signalling or waiting for that process id again.
 */
#include "apps/sim/PhoneProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace dribbix::sim {

PhoneProcess::PhoneProcess(const std::vector<std::string>& argv) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies dup2 makes do not carry close-on-exec, so these two ends survive into the child
    // while the original descriptors close.
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends are closed here: while this process held the write end of the child's
    // stdout, read could never report the end of output.
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = out[0];
    fcntl(out_, F_SETFL, O_NONBLOCK);
}

PhoneProcess::~PhoneProcess() {
    if (pid_ > 0 && !exitCode_) Finish(0);
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
}

void PhoneProcess::Send(const std::string& line) {
    const std::string text = line + "\n";
    // A child that has gone takes nothing; what it does not answer tells.
    (void)!write(in_, text.data(), text.size());
}

void PhoneProcess::Signal(int signal) {
    if (pid_ > 0 && !exitCode_) kill(pid_, signal);
}

std::vector<std::string> PhoneProcess::NewLines() {
    std::vector<std::string> lines;
    char chunk[4096];
    ssize_t got = 0;
    while ((got = read(out_, chunk, sizeof chunk)) > 0)
        partial_.append(chunk, size_t(got));
    if (got == 0) closed_ = true;
    // Text after the last newline stays for a later call: "ab\ncd" hands out "ab" and keeps "cd".
    for (size_t newline; (newline = partial_.find('\n')) != std::string::npos;) {
        lines.push_back(partial_.substr(0, newline));
        partial_.erase(0, newline + 1);
    }
    return lines;
}

bool PhoneProcess::WaitForOutput(double seconds) const {
    if (out_ < 0 || seconds <= 0) return false;
    pollfd fd{out_, POLLIN, 0};
    // The added millisecond keeps a short wait from truncating to none: 0.0004 s waits 1 ms, not
    // 0.
    return poll(&fd, 1, int(seconds * 1000) + 1) > 0;
}

std::optional<int> PhoneProcess::Exited() {
    if (pid_ <= 0 || exitCode_) return exitCode_;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return exitCode_;
}

int PhoneProcess::Finish(double seconds) {
    if (pid_ <= 0) return -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Exited is asked before the clock, so even Finish(0) gets the real code of a child that has
    // already ended.
    while (!Exited() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!exitCode_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        exitCode_ = -1;
    }
    return *exitCode_;
}

bool ReadStdinLine(std::string& pending, std::string& line) {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    while (poll(&fd, 1, 0) > 0) {
        char chunk[256];
        const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
        // At end of input poll keeps reporting stdin as ready, so this break is what ends the
        // loop.
        if (got <= 0) break;
        pending.append(chunk, size_t(got));
    }
    const auto newline = pending.find('\n');
    if (newline == std::string::npos) return false;
    line = pending.substr(0, newline);
    pending.erase(0, newline + 1);
    return true;
}

} // namespace dribbix::sim
