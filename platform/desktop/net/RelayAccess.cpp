#include "platform/desktop/net/RelayAccess.h"

#include "engine/core/Log.h"
#include "platform/desktop/net/RelayCloudAnchorStore.h"
#include "platform/desktop/net/RelayServer.h"
#include "platform/desktop/net/RelayTransport.h"

#include <atomic>
#include <thread>

namespace platform::net {

/// The relay inside this process: served on its own thread until the game ends, then closed so that
/// phones of other games are told it stopped.
struct RelayAccess::Embedded {
    std::unique_ptr<RelayServer> relay;
    std::atomic<bool> stopping{false};
    std::thread thread; // started last, once the members it uses exist

    explicit Embedded(std::unique_ptr<RelayServer> server) : relay(std::move(server)) {
        thread = std::thread([this] {
            constexpr int WAIT_MS = 10;
            while (!stopping.load(std::memory_order_relaxed))
                relay->Serve(WAIT_MS);
            relay->Close();
        });
    }
    ~Embedded() {
        stopping = true;
        thread.join();
    }
};

RelayAccess::RelayAccess(std::optional<RelayAddress> named, std::uint16_t localPort)
    : named_(std::move(named)), localPort_(localPort) {}

RelayAccess::~RelayAccess() = default;

RelayAddress RelayAccess::Address() {
    if (resolved_) return *resolved_;
    if (named_) {
        engine::Log::Info("Relay: using " + named_->Text() + " (--relay)");
        resolved_ = named_;
        return *resolved_;
    }
    RelaySettings settings;
    settings.listen = {"127.0.0.1", localPort_};
    // Whether a relay is there shows at once: the port is taken. A free port means none could answer.
    std::string error;
    if (auto server = RelayServer::Open(settings, error)) {
        engine::Log::Info("Relay: none on " + settings.listen.Text() + "; started one inside this game");
        embedded_ = std::make_unique<Embedded>(std::move(server));
    } else {
        engine::Log::Info("Relay: using the relay already on " + settings.listen.Text());
    }
    resolved_ = settings.listen;
    return *resolved_;
}

bool RelayAccess::OnThisMachine() const {
    return !named_ || named_->host.starts_with("127.");
}

std::unique_ptr<Transport> RelayAccess::OpenTransport() {
    return CreateRelayTransport(Address());
}

std::unique_ptr<CloudAnchorStore> RelayAccess::OpenCloudAnchorStore() {
    return CreateRelayCloudAnchorStore(Address());
}

} // namespace platform::net
