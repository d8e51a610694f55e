#pragma once
// A child process of a test (the built binary, typically): lines written to its stdin, its stdout kept
// line by line. Every read waits at most the seconds it is given; the destructor kills what still runs.
#include "apps/sim/PhoneProcess.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& args) : process_(args) {}

    bool started() const { return process_.started(); }
    void Signal(int signal) { process_.Signal(signal); }
    void Kill() { process_.Finish(0); }
    /// Writes one line to the child's stdin.
    void Send(const std::string& line) { process_.Send(line); }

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
        for (;;) {
            if (const auto code = process_.Exited()) return *code;
            if (Now() >= end) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

private:
    static double Now() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    // Reads what came, waiting until end for at least one new line; false when none came.
    bool Receive(double end) {
        for (;;) {
            std::vector<std::string> lines = process_.NewLines();
            if (!lines.empty()) {
                lines_.insert(lines_.end(), lines.begin(), lines.end());
                return true;
            }
            if (process_.outputClosed()) return false; // the child closed its output
            const double left = end - Now();
            if (left <= 0) return false;
            process_.WaitForOutput(left);
        }
    }

    dribbix::sim::PhoneProcess process_;
    std::vector<std::string> lines_;
    size_t next_ = 0;
};

} // namespace test_support
