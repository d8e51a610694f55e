#pragma once
// A phone of `dribbix sim lobby --transport relay` in a process of its own: this binary started by
// argument list (never through a shell), lines written to its stdin and its stdout read line by line
// without waiting. The destructor ends a child that still runs.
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
    /// The lines the child has written since the last call; never waits.
    std::vector<std::string> NewLines();
    /// Waits up to seconds for the child to exit: its exit code, or -1 (then it is killed).
    int Finish(double seconds);

private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    std::string partial_;
};

} // namespace dribbix::sim
