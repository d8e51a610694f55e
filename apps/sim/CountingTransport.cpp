/*
 * Wraps another transport and passes calls on to it, adding up the payload bytes that go through.
 * Send counts upwards and Poll downwards, both into a TrafficCount shared with whoever else holds
 * it, so the totals can outlive this object.
 */
#include "apps/sim/CountingTransport.h"

namespace dribbix::sim {

using namespace platform::net;

CountingTransport::CountingTransport(std::unique_ptr<Transport> link, std::shared_ptr<TrafficCount> count)
    : link_(std::move(link)), count_(std::move(count)) {}

void CountingTransport::ConnectRelay() {
    link_->ConnectRelay();
}
void CountingTransport::HostSession(const std::string& publicName, const std::string& hostName,
                                    int maxPlayers) {
    link_->HostSession(publicName, hostName, maxPlayers);
}
void CountingTransport::FindSession(const std::string& publicName) {
    link_->FindSession(publicName);
}
void CountingTransport::JoinSession(const std::string& publicName) {
    link_->JoinSession(publicName);
}

bool CountingTransport::Send(PeerId to, Delivery delivery, std::span<const std::uint8_t> bytes) {
    const bool sent = link_->Send(to, delivery, bytes);
    // Bytes the link refuses are not counted.
    if (sent) count_->bytesUp += bytes.size();
    return sent;
}

void CountingTransport::Kick(PeerId peer, const std::string& reason) {
    link_->Kick(peer, reason);
}
void CountingTransport::Leave() {
    link_->Leave();
}

void CountingTransport::Poll(double nowSeconds, std::vector<TransportEvent>& out) {
    // The caller's list may already hold events, and the link appends to it. Starting at the old
    // size keeps those from being counted again: with 2 events before and 5 after, only indices 2
    // to 4 are looked at, and only Received ones add their data size.
    const size_t before = out.size();
    link_->Poll(nowSeconds, out);
    for (size_t i = before; i < out.size(); ++i)
        if (out[i].kind == TransportEventKind::Received) count_->bytesDown += out[i].data.size();
}

std::size_t CountingTransport::MaxDatagramBytes() const {
    return link_->MaxDatagramBytes();
}

} // namespace dribbix::sim
