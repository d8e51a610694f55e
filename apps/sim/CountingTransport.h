#pragma once
// A phone's session link that counts the bytes of its datagrams, sent and received, for the traffic
// figures of a headless match. Everything else goes to the link it wraps unchanged.
#include "platform/net/Transport.h"

#include <cstdint>
#include <memory>

namespace dribbix::sim {

struct TrafficCount {
    uint64_t bytesUp = 0;
    uint64_t bytesDown = 0;
};

class CountingTransport final : public platform::net::Transport {
public:
    /// Counts into count, which outlives the link (a phone opens a fresh link for each session).
    CountingTransport(std::unique_ptr<platform::net::Transport> link, std::shared_ptr<TrafficCount> count);

    void ConnectRelay() override;
    void HostSession(const std::string& publicName, const std::string& hostName, int maxPlayers) override;
    void FindSession(const std::string& publicName) override;
    void JoinSession(const std::string& publicName) override;
    bool Send(platform::net::PeerId to, platform::net::Delivery delivery,
              std::span<const std::uint8_t> bytes) override;
    void Kick(platform::net::PeerId peer, const std::string& reason) override;
    void Leave() override;
    void Poll(double nowSeconds, std::vector<platform::net::TransportEvent>& out) override;
    std::size_t MaxDatagramBytes() const override;

private:
    std::unique_ptr<platform::net::Transport> link_;
    std::shared_ptr<TrafficCount> count_;
};

} // namespace dribbix::sim
