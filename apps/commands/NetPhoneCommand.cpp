// `dribbix netphone` (hidden): one phone of a network session in its own process, driven line by line
// on stdin and reporting on stdout, so tests can run phones in separate processes against a relay.
//   commands: "character NAME", "score N", "smoke", "quit"
//   reports:  "hosting", "connected", "character ID name=NAME score=N", "detached ID", "event TEXT",
//             "closed REASON", "refused REASON"
// It stops by itself after --seconds.
#include "apps/Commands.h"
#include "apps/commands/NumberChecks.h"
#include "apps/sim/PhoneProcess.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/multiplayer/EntityTemplates.h"
#include "game/multiplayer/NetworkEvents.h"
#include "game/multiplayer/NetworkSchema.h"
#include "game/multiplayer/NetworkStates.h"
#include "platform/desktop/net/RelayTransport.h"
#include "platform/desktop/net/SessionLayer.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace dribbix {
namespace {

using namespace platform::net;

struct NetPhoneArgs {
    std::string relay;
    std::string session;
    std::string name = "phone";
    bool host = false;
    double seconds = 60.0;
};

void Report(const std::string& line) {
    std::printf("%s\n", line.c_str());
    // Stdout into a pipe is buffered in blocks, so without the flush a waiting test would not see
    // the line until much later.
    std::fflush(stdout);
}

// Turns the session layer's callbacks into report lines, and also carries the start forward: it
// names the session once a server is up, and connects a joining phone when the wanted name shows
// up in the session list.
class Reporter final : public SessionListener {
public:
    explicit Reporter(SessionLayer& layer) : layer_(layer) {}
    void OnStartDone(bool ok) override {
        // A started server still has no name; "hosting" is printed only when OnSessionCreated
        // follows. A started client does nothing here, as its search is asked for in RunNetPhone.
        if (ok && layer_.IsServer()) layer_.SetServerSessionName(session);
        if (!ok) Report("closed no relay");
    }
    void OnSessionCreated(const std::string&) override { Report("hosting"); }
    void OnSessionListUpdated() override {
        if (joining)
            for (const SessionListing& s : layer_.SessionList())
                if (s.name == session) {
                    // Cleared before Connect, so a later list update does not connect again.
                    // Nothing sets it back, so a refused phone does not retry.
                    joining = false;
                    layer_.Connect(s);
                }
    }
    void OnConnected() override {
        // On a host this callback prints nothing: "connected" and "closed REASON" speak for the
        // joining side.
        if (layer_.IsClient()) Report("connected");
    }
    void OnDisconnected(const std::string& reason) override {
        if (layer_.IsClient()) Report("closed " + reason);
    }
    void OnConnectRefused(const std::string& reason) override { Report("refused " + reason); }
    void OnEntityAttached(NetworkEntity& entity) override {
        if (entity.templateId() != int(game::EntityTemplates::Character)) return;
        const NetworkId id = entity.networkId();
        // Keeps the id rather than the entity and looks it up at each change. Attaching prints
        // nothing by itself; a change of either property prints both, e.g. "character 7 name=ana
        // score=3".
        auto show = [this, id] {
            if (auto c = game::Character::Of(layer_.FindEntity(id)))
                Report("character " + std::to_string(id) + " name=" + c->Name() +
                       " score=" + std::to_string(c->Score()));
        };
        entity.AddCallback(game::Character::Property::Name, show);
        entity.AddCallback(game::Character::Property::Score, show);
    }
    void OnEntityDetached(NetworkEntity& entity) override {
        // Not filtered by template as attaching is, so an id can be reported here that never had a
        // character line.
        Report("detached " + std::to_string(entity.networkId()));
    }
    void OnGlobalEvent(const NetworkEvent& event) override {
        if (event.desc->typeNumber == game::SmokeBonusEvent::TYPE)
            Report("event " + game::SmokeBonusEvent(event).ToString());
    }

    std::string session;
    bool joining = false;

private:
    SessionLayer& layer_;
};

// Returns 1 only for an unreadable relay address. A refused or closed session is told on stdout
// while the loop runs on to "quit" or the time limit and returns 0, so a test has to read the
// reports, not the exit code.
int RunNetPhone(const NetPhoneArgs& args) {
    const auto relay = ParseRelayAddress(args.relay);
    if (!relay) {
        std::fprintf(stderr, "error: --relay wants ADDR:PORT, not '%s'\n", args.relay.c_str());
        return 1;
    }
    engine::Log::SetStderr(false);
    engine::Engine engine(1);
    SessionLayerSettings settings;
    settings.deviceName = args.name;
    settings.appVersion = engine::Application::version;
    // Every process seeds its engine with the same 1; the process id gives phones running side by
    // side on one machine different id seeds.
    settings.idSeed = std::uint64_t(getpid());
    // The transport callback refers to relay and the spawn callback to engine; both are declared
    // before layer and so outlive it.
    SessionLayer layer(
        engine, [&] { return CreateRelayTransport(*relay); }, game::NetworkSchema(),
        [&engine](int id, const glm::vec3& p, const glm::quat& r) {
            return game::SpawnEntityObject(engine, id, p, r);
        },
        settings);
    Reporter reporter(layer);
    reporter.session = args.session;
    reporter.joining = !args.host;
    // The reporter is filled in and registered before the start calls, since OnStartDone reads
    // session and the list callback reads joining.
    layer.AddListener(&reporter);
    if (args.host)
        layer.StartServer();
    else {
        layer.StartClient();
        layer.SearchSession(args.session);
    }

    using Clock = std::chrono::steady_clock;
    // A steady clock, so setting the system time neither shortens the run nor yields a negative
    // frame time.
    const auto start = Clock::now();
    auto last = start;
    std::string pending, line;
    NetworkEntity* own = nullptr;
    while (std::chrono::duration<double>(Clock::now() - start).count() < args.seconds) {
        // Takes all the lines that are ready before the next step. "quit" returns at once, so
        // commands read just before it in the same batch get no engine step between them and
        // Shutdown.
        while (sim::ReadStdinLine(pending, line)) {
            std::istringstream words(line);
            std::string command, value;
            // Splits at white space: "character Ana Maria" gives the name "Ana", and a missing
            // value stays empty.
            words >> command >> value;
            if (command == "quit") {
                layer.Shutdown();
                return 0;
            }
            // One character per phone: own stays set after the first, and a repeated "character"
            // matches no branch and is ignored. So is a "score" that comes before it.
            if (command == "character" && !own) {
                own = layer.Instantiate(int(game::EntityTemplates::Character), glm::vec3(0),
                                        glm::quat(1, 0, 0, 0));
                if (auto c = game::Character::Of(own)) c->Name(value);
            } else if (command == "score" && own) {
                // atoi reads leading digits and gives 0 for text without any: "12x" scores 12,
                // "abc" scores 0.
                game::Character::Of(own)->Score(std::atoi(value.c_str()));
            } else if (command == "smoke") {
                game::SmokeBonusEvent::Create(layer).Send();
            }
        }
        const auto now = Clock::now();
        // Steps by the real time since the last step: the 5 ms sleep plus whatever the work took,
        // so at most about 200 steps a second.
        engine.Step(float(std::chrono::duration<double>(now - last).count()));
        last = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    layer.Shutdown();
    return 0;
}

} // namespace

void AddNetPhoneCommand(CLI::App& app, int& exitCode) {
    // CLI11 writes into these fields when it parses, after this function has returned; the
    // callback's copy of the pointer keeps them alive until then. The relay's format is not
    // checked here but in RunNetPhone.
    auto args = std::make_shared<NetPhoneArgs>();
    CLI::App* phone =
        app.add_subcommand("netphone", "One phone of a network session, driven on stdin (tests)");
    phone->group(""); // hidden from --help
    phone->add_option("--relay", args->relay, "The relay, ADDR:PORT")->required();
    phone->add_option("--session", args->session, "The session's public name")->required();
    phone->add_option("--name", args->name, "This phone's device name");
    phone->add_flag("--host", args->host, "Host the session instead of joining it");
    phone->add_option("--seconds", args->seconds, "Stop after this many seconds")
        ->check(Number(0.001, 86400.0));
    phone->callback([args, &exitCode] { exitCode = RunNetPhone(*args); });
}

} // namespace dribbix
