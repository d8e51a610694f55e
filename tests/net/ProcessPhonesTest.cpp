// Phones in separate processes over real sockets: `dribbix relay --listen 127.0.0.1:0` and three
// `dribbix netphone` processes. They create characters, replicate names and scores and a global event,
// a late joiner catches up, a phone killed with SIGKILL is detached everywhere within a few seconds, and
// the host's departure closes the session for the rest. Every wait is bounded.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

extern char** environ;

namespace {

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A child process of the binary: lines written to its stdin, its stdout kept and searched.
class Child {
public:
    explicit Child(const std::vector<std::string>& args) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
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
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(in_);
        close(out_);
    }
    bool started() const { return pid_ > 0; }
    void Send(const std::string& line) { (void)!write(in_, (line + "\n").data(), line.size() + 1); }
    void Kill() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    /// Reads what has come; true once some line contains the text (within seconds).
    bool Saw(const std::string& text, double seconds = 10.0) {
        const double end = Now() + seconds;
        while (true) {
            Drain();
            if (output_.find(text) != std::string::npos) return true;
            if (Now() >= end) return false;
            pollfd fd{out_, POLLIN, 0};
            poll(&fd, 1, 50);
        }
    }
    /// The first line that contains the text, or empty.
    std::string LineWith(const std::string& text) {
        Drain();
        const auto at = output_.find(text);
        if (at == std::string::npos) return {};
        const auto begin = output_.rfind('\n', at) == std::string::npos ? 0 : output_.rfind('\n', at) + 1;
        return output_.substr(begin, output_.find('\n', at) - begin);
    }
    /// The exit code, or -1 when it did not exit within seconds.
    int Wait(double seconds) {
        const double end = Now() + seconds;
        int status = 0;
        while (Now() < end) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            usleep(20000);
        }
        return -1;
    }

private:
    void Drain() {
        char chunk[1024];
        ssize_t got;
        while ((got = read(out_, chunk, sizeof chunk)) > 0)
            output_.append(chunk, std::size_t(got));
    }
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    std::string output_;
};

// The id a phone's report gives a character of that name ("character ID name=NAME ...").
std::string CharacterId(Child& phone, const std::string& name) {
    const std::string line = phone.LineWith(" name=" + name + " ");
    if (line.size() < 10) return {};
    return line.substr(10, line.find(' ', 10) - 10);
}

} // namespace

TEST(ProcessPhonesTest, ThreePhonesInTheirOwnProcessesPlayThroughARelay) {
    const char* binary = std::getenv("DRIBBIX_BINARY");
    if (!binary || !std::filesystem::exists(binary))
        GTEST_SKIP() << "DRIBBIX_BINARY does not name the binary";
    Child relay({binary, "relay", "--listen", "127.0.0.1:0", "--status-every", "0"});
    ASSERT_TRUE(relay.started());
    ASSERT_TRUE(relay.Saw("listening on 127.0.0.1:", 10));
    const std::string line = relay.LineWith("listening on ");
    const std::string address = line.substr(std::string("listening on ").size());
    const std::string session = "6f1c2f9e-3a55-4b0e-9b8e-2d7a4c1b9e01";
    auto phone = [&](const std::string& name, bool host) {
        std::vector<std::string> args{binary,  "netphone", "--relay", address,     "--session",
                                      session, "--name",   name,      "--seconds", "60"};
        if (host) args.push_back("--host");
        return std::make_unique<Child>(args);
    };

    auto host = phone("host", true);
    ASSERT_TRUE(host->Saw("hosting"));
    auto a = phone("a", false);
    ASSERT_TRUE(a->Saw("connected"));
    host->Send("character Hana");
    a->Send("character Ari");
    ASSERT_TRUE(a->Saw(" name=Hana score=0"));
    ASSERT_TRUE(host->Saw(" name=Ari score=0"));
    a->Send("score 12");
    host->Send("smoke");
    ASSERT_TRUE(host->Saw(" name=Ari score=12"));
    ASSERT_TRUE(a->Saw("event [SmokeBonusEvent]"));
    ASSERT_TRUE(host->Saw("event [SmokeBonusEvent]"));

    // A late joiner gets both characters with their current state.
    auto late = phone("late", false);
    ASSERT_TRUE(late->Saw("connected"));
    EXPECT_TRUE(late->Saw(" name=Hana score=0"));
    EXPECT_TRUE(late->Saw(" name=Ari score=12"));
    late->Send("character Lu");
    ASSERT_TRUE(a->Saw(" name=Lu score=0"));

    // A phone killed outright is detached on every other phone within a few seconds.
    const std::string ari = CharacterId(*host, "Ari");
    ASSERT_FALSE(ari.empty());
    a->Kill();
    const double killedAt = Now();
    EXPECT_TRUE(host->Saw("detached " + ari, 8));
    EXPECT_TRUE(late->Saw("detached " + ari, 8));
    ::testing::Test::RecordProperty("killed_phone_detached_after_s", std::to_string(Now() - killedAt));

    // The host leaving closes the session for the rest.
    host->Send("quit");
    EXPECT_EQ(host->Wait(5), 0);
    EXPECT_TRUE(late->Saw("closed ", 5));
    late->Send("quit");
    EXPECT_EQ(late->Wait(5), 0);
}
