#pragma once
// One phone-side ENet connection to a relay: connect, greet with the protocol version, then messages
// both ways. The session transport and the relay's cloud-anchor store each keep one.
#include "platform/net/RelayAddress.h"
#include "platform/net/relay/Enet.h"
#include "platform/net/relay/RelayProtocol.h"

#include <span>
#include <string>

namespace platform::net::relay {

class RelayLink {
public:
    class Handler {
    public:
        virtual ~Handler() = default;
        /// The relay welcomed this phone.
        virtual void OnUp() = 0;
        /// The link is gone (wasUp: it had been welcomed); the reason is for the log and the player.
        virtual void OnDown(const std::string& why, bool wasUp) = 0;
        virtual void OnMessage(const Message& message, std::uint8_t channel) = 0;
    };

    /// How long a relay has to answer before the link gives up.
    static constexpr double CONNECT_SECONDS = 2.0;

    explicit RelayLink(RelayAddress address) : address_(std::move(address)) {}
    ~RelayLink() { Close(); }
    RelayLink(const RelayLink&) = delete;
    RelayLink& operator=(const RelayLink&) = delete;

    /// Starts connecting (the answer is awaited from the next Poll on); false with the reason when it
    /// cannot even begin.
    bool Open(std::string& error);
    /// Tells the relay this phone leaves and drops the link; no handler call follows.
    void Close();
    bool IsOpen() const { return host_ != nullptr; }
    bool IsUp() const { return up_; }
    /// Sends one message at once (reliable channel: in order; unreliable: unsequenced). False when the
    /// link is not up or the message would not fit one packet of the path.
    bool Send(std::span<const std::uint8_t> bytes, std::uint8_t channel);
    /// Handles everything that has arrived; the handler's calls run inside.
    void Poll(double nowSeconds, Handler& handler);

private:
    void Down(Handler& handler, const std::string& why);

    RelayAddress address_;
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    bool up_ = false;
    double openedAt_ = -1.0; ///< time of the first Poll after Open
    int malformed_ = 0;
};

} // namespace platform::net::relay
