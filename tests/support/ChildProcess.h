#pragma once
// A child process of a test (the built binary, typically): lines written to its stdin, its stdout kept
// line by line. Every read waits at most the seconds it is given; the destructor kills what still runs.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace test_support {

class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& args) {
        int in[2], out[2];
        if (pipe(in) != 0) return;
        if (pipe(out) != 0) {
            close(in[0]);
            close(in[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        in_ = in[1];
        out_ = out[0];
        fcntl(out_, F_SETFL, O_NONBLOCK);
    }
    ~ChildProcess() {
        Kill();
        if (in_ >= 0) close(in_);
        if (out_ >= 0) close(out_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void Signal(int signal) {
        if (pid_ > 0) kill(pid_, signal);
    }
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    /// Writes one line to the child's stdin.
    void Send(const std::string& line) {
        const std::string text = line + "\n";
        (void)!write(in_, text.data(), text.size());
    }

    /// The next line not read yet, or empty after seconds without one.
    std::string ReadLine(double seconds) {
        const double end = Now() + seconds;
        while (next_ >= lines_.size() && Receive(end)) {
        }
        return next_ < lines_.size() ? lines_[next_++] : std::string();
    }
    /// The first line so far that contains the text, waiting up to seconds for it; empty when none came.
    std::string LineWith(const std::string& text, double seconds = 0.0) {
        const double end = Now() + seconds;
        for (size_t checked = 0;;) {
            for (; checked < lines_.size(); ++checked)
                if (lines_[checked].find(text) != std::string::npos) return lines_[checked];
            if (!Receive(end)) return {};
        }
    }
    bool Saw(const std::string& text, double seconds = 10.0) { return !LineWith(text, seconds).empty(); }

    /// The exit code, or -1 when it did not exit normally within seconds.
    int Wait(double seconds) {
        const double end = Now() + seconds;
        int status = 0;
        while (pid_ > 0 && Now() < end) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            usleep(10000);
        }
        return -1;
    }

private:
    static double Now() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    // Reads what came, waiting until end for at least one new line; false when none came.
    bool Receive(double end) {
        const size_t before = lines_.size();
        while (lines_.size() == before) {
            char chunk[1024];
            const ssize_t got = read(out_, chunk, sizeof chunk);
            if (got > 0) {
                partial_.append(chunk, std::size_t(got));
                for (size_t newline; (newline = partial_.find('\n')) != std::string::npos;) {
                    lines_.push_back(partial_.substr(0, newline));
                    partial_.erase(0, newline + 1);
                }
                continue;
            }
            if (got == 0) return false; // the child closed its output
            const double left = end - Now();
            if (left <= 0) return false;
            pollfd fd{out_, POLLIN, 0};
            poll(&fd, 1, int(left * 1000) + 1);
        }
        return true;
    }

    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    std::vector<std::string> lines_;
    size_t next_ = 0;
    std::string partial_;
};

} // namespace test_support
