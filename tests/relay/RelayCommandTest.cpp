// `dribbix relay` as a shell starts it: its first line names the port it took, phones meet through it,
// and SIGTERM or SIGINT ends it with a last status line, exit code 0 and the phones told why.
#include "platform/net/RelayTransport.h"
#include "platform/net/SessionRules.h"
#include "tests/relay/LoopbackRelay.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace platform::net;

extern char** environ;

namespace {

// The relay binary, its stdout read line by line with a time limit.
class RelayProcess {
public:
    explicit RelayProcess(const std::vector<std::string>& args) {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
    }
    ~RelayProcess() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }
    bool started() const { return pid_ > 0; }
    void Signal(int signal) { kill(pid_, signal); }

    /// The next line, or empty after seconds without one.
    std::string ReadLine(double seconds) {
        const double end = test_support::WallSeconds() + seconds;
        while (true) {
            const auto newline = buffer_.find('\n');
            if (newline != std::string::npos) {
                std::string line = buffer_.substr(0, newline);
                buffer_.erase(0, newline + 1);
                return line;
            }
            const double left = end - test_support::WallSeconds();
            pollfd fd{out_, POLLIN, 0};
            if (left <= 0 || poll(&fd, 1, int(left * 1000) + 1) <= 0) return {};
            char chunk[512];
            const ssize_t got = read(out_, chunk, sizeof chunk);
            if (got <= 0) return {};
            buffer_.append(chunk, std::size_t(got));
        }
    }
    /// The exit code, or -1 when it did not exit normally within seconds.
    int Wait(double seconds) {
        const double end = test_support::WallSeconds() + seconds;
        int status = 0;
        while (test_support::WallSeconds() < end) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            usleep(10000);
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool reaped_ = false;
    std::string buffer_;
};

} // namespace

TEST(RelayCommandTest, EndsCleanlyOnEitherSignalWithALastStatusLineAndThePhonesToldWhy) {
    const char* binary = std::getenv("DRIBBIX_BINARY");
    if (!binary || !std::filesystem::exists(binary))
        GTEST_SKIP() << "DRIBBIX_BINARY does not name the built binary";
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        RelayProcess relay({binary, "relay", "--listen", "127.0.0.1:0", "--status-every", "0.2"});
        ASSERT_TRUE(relay.started());
        const std::string first = relay.ReadLine(10.0);
        ASSERT_EQ(first.rfind("listening on 127.0.0.1:", 0), 0u) << first;
        const auto address = ParseRelayAddress(first.substr(std::string("listening on ").size()));
        ASSERT_TRUE(address && address->port != 0) << first;

        auto phone = CreateRelayTransport(*address);
        std::vector<TransportEvent> seen;
        auto until = [&](TransportEventKind kind) {
            for (double end = test_support::WallSeconds() + 5.0; test_support::WallSeconds() < end;
                 usleep(2000)) {
                phone->Poll(test_support::WallSeconds(), seen);
                for (const auto& e : seen)
                    if (e.kind == kind) return e;
            }
            return TransportEvent{};
        };
        phone->ConnectRelay();
        ASSERT_EQ(until(TransportEventKind::RelayConnected).kind, TransportEventKind::RelayConnected);
        phone->HostSession("game", "host phone", 4);
        ASSERT_EQ(until(TransportEventKind::SessionCreated).kind, TransportEventKind::SessionCreated);
        std::string line;
        while ((line = relay.ReadLine(2.0)).find("sessions=1 phones=1") == std::string::npos)
            ASSERT_FALSE(line.empty()) << "no status line showed the session";
        EXPECT_EQ(line.rfind("status ", 0), 0u) << line;

        relay.Signal(signal);
        const TransportEvent lost = until(TransportEventKind::RelayLost);
        EXPECT_EQ(lost.reason, reason::RELAY_STOPPED);
        std::string last;
        for (std::string next; !(next = relay.ReadLine(3.0)).empty();)
            last = next;
        EXPECT_EQ(relay.Wait(5.0), 0);
        EXPECT_EQ(last.rfind("status sessions=1 phones=1 ", 0), 0u) << last;
    }
}
