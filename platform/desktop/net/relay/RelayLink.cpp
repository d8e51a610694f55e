#include "platform/desktop/net/relay/RelayLink.h"

#include "engine/core/Log.h"
#include "platform/desktop/net/relay/Enet.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace platform::net::relay {
namespace {

/// UDP and IPv4 headers, which ENet's MTU counts.
constexpr std::size_t UDP_IP_HEADER_BYTES = 28;
/// A leaving phone says so with a non-zero code, which tells the relay it did not just time out.
constexpr enet_uint32 LEAVING = 1;
/// A session layer with nothing to replicate sends nothing, and the relay lets phones it does not hear
/// from go: a phone waiting in a lobby says it is still here once a second of silence.
constexpr double STILL_SECONDS = 1.0;

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f s", seconds);
    return text;
}

} // namespace

std::vector<std::uint8_t> RelayLink::StandardGreeting() {
    Message hello;
    hello.op = Op::Hello;
    hello.magic = MAGIC;
    hello.version = PROTOCOL_VERSION;
    return Encode(hello);
}

bool RelayLink::Open(std::string& error) {
    Close();
    openedAt_ = WallSeconds();
    attempts_ = 0;
    connectWait_ = FIRST_CONNECT_WAIT_SECONDS;
    return Connect(error);
}

bool RelayLink::Connect(std::string& error) {
    ENetAddress address{};
    if (!StartEnet() || !ToEnetAddress(address_, address)) {
        error = "cannot reach a relay at " + address_.Text();
        return false;
    }
    host_ = enet_host_create(nullptr, 1, CHANNEL_COUNT, 0, 0);
    if (!host_) {
        error = "cannot open a network socket";
        return false;
    }
    peer_ = enet_host_connect(host_, &address, CHANNEL_COUNT, MAGIC);
    if (!peer_) {
        Close();
        error = "cannot connect to " + address_.Text();
        return false;
    }
    // The connect itself keeps trying for the whole give-up time (its resends capped like any other's).
    enet_peer_timeout(peer_, 0, LINK_TIMEOUT_MS, LINK_TIMEOUT_MS);
    ++attempts_;
    attemptEnds_ = std::min(WallSeconds() + connectWait_, openedAt_ + giveUpSeconds_);
    enet_host_flush(host_);
    return true;
}

void RelayLink::Drop() {
    if (peer_ && peer_->state != ENET_PEER_STATE_DISCONNECTED) enet_peer_disconnect_now(peer_, LEAVING);
    if (host_) enet_host_destroy(host_);
    host_ = nullptr;
    peer_ = nullptr;
    up_ = false;
}

void RelayLink::Close() {
    Drop();
}

bool RelayLink::Send(std::span<const std::uint8_t> bytes, std::uint8_t channel) {
    if (!up_) return false;
    // An unreliable packet over the path's MTU would be split and sent reliably; refuse it instead.
    if (channel == UNRELIABLE_CHANNEL && bytes.size() + UDP_IP_HEADER_BYTES > peer_->mtu) return false;
    if (!SendBytes(peer_, channel, bytes)) return false;
    sentSinceStill_ = true;
    enet_host_flush(host_);
    return true;
}

void RelayLink::Down(Handler& handler, const std::string& why) {
    const bool wasUp = up_;
    if (host_) enet_host_destroy(host_);
    host_ = nullptr;
    peer_ = nullptr;
    up_ = false;
    handler.OnDown(why, wasUp);
}

void RelayLink::Poll(double /*nowSeconds*/, Handler& handler) {
    const double now = WallSeconds();
    if (host_) CapResendWaits(host_);
    ENetEvent event;
    while (host_ && enet_host_service(host_, &event, 0) > 0) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            ConfigureLink(peer_);
            SendBytes(peer_, RELIABLE_CHANNEL, greeting_);
            break;
        case ENET_EVENT_TYPE_RECEIVE: {
            // A datagram's payload views the packet, so the packet lives until it has been handled.
            ENetPacket* packet = event.packet;
            const std::optional<Message> message = Decode({packet->data, packet->dataLength});
            if (!message) {
                if (malformed_++ == 0) engine::Log::Warning("Relay link: a malformed message was dropped");
            } else if (message->op == Op::Bye) {
                enet_packet_destroy(packet);
                return Down(handler, message->text);
            } else if (message->op == Op::Welcome) {
                if (message->version != PROTOCOL_VERSION) {
                    enet_packet_destroy(packet);
                    return Down(handler, "the relay speaks protocol " + std::to_string(message->version));
                }
                up_ = true;
                stillAt_ = now;
                sentSinceStill_ = false;
                handler.OnUp();
            } else if (up_) {
                handler.OnMessage(*message, event.channelID);
            }
            enet_packet_destroy(packet);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT:
            if (up_) return Down(handler, "the relay link was lost");
            attemptEnds_ = now; // this try is over: the next one follows below, while there is time
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
    if (host_ && !up_ && now >= attemptEnds_) {
        // No answer in time: a lost connect or greeting, a relay not up yet or one far away. Tried again
        // from a fresh socket, each wait twice the last, until the give-up time.
        if (attemptEnds_ >= openedAt_ + giveUpSeconds_)
            return Down(handler,
                        "no relay answered at " + address_.Text() + " in " + SecondsText(now - openedAt_));
        engine::Log::Info("Relay link: no answer from " + address_.Text() + " in " +
                          SecondsText(connectWait_) + "; trying again (try " + std::to_string(attempts_ + 1) +
                          ")");
        Drop();
        connectWait_ = std::min(2.0 * connectWait_, LONGEST_CONNECT_WAIT_SECONDS);
        std::string error;
        if (!Connect(error)) return Down(handler, error);
    }
    if (up_ && sentSinceStill_) {
        stillAt_ = now; // the relay heard from us about now
        sentSinceStill_ = false;
    } else if (up_ && now - stillAt_ >= STILL_SECONDS) {
        Message still;
        still.op = Op::Still;
        SendBytes(peer_, RELIABLE_CHANNEL, Encode(still));
        stillAt_ = now;
    }
    if (host_) enet_host_flush(host_);
}

} // namespace platform::net::relay
