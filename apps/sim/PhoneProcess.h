#pragma once
// A phone of `dribbix sim lobby --transport relay` in a process of its own: this binary started by
// argument list (never through a shell), lines written to its stdin and its stdout read line by line
// without waiting. The destructor ends a child that still runs. Tests drive child processes with it too.
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace dribbix::sim {

class PhoneProcess {
public:
    /// Starts argv[0] with the arguments; started() tells whether it could be.
    explicit PhoneProcess(const std::vector<std::string>& argv);
    ~PhoneProcess();
    PhoneProcess(const PhoneProcess&) = delete;
    PhoneProcess& operator=(const PhoneProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void Send(const std::string& line);
    void Signal(int signal);
    /// The lines the child has written since the last call; never waits.
    std::vector<std::string> NewLines();
    /// The child has closed its stdout (it ended, mostly).
    bool outputClosed() const { return closed_; }
    /// Waits up to seconds for more output; false when none came.
    bool WaitForOutput(double seconds) const;
    /// The exit code once the child has exited (-1 for a signal); none while it runs. Never waits.
    std::optional<int> Exited();
    /// Waits up to seconds for the child to exit: its exit code, or -1 (then it is killed).
    int Finish(double seconds);

private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    bool closed_ = false;
    std::optional<int> exitCode_;
    std::string partial_;
};

/// The child's side: the next line on stdin when a whole one is there, kept in pending until then;
/// never waits.
bool ReadStdinLine(std::string& pending, std::string& line);

} // namespace dribbix::sim
