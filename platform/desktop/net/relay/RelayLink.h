#pragma once
// One phone-side ENet connection to a relay: connect, greet with the protocol version, then messages
// both ways. The session transport and the relay's cloud-anchor store each keep one.
#include "platform/desktop/net/RelayAddress.h"
#include "platform/desktop/net/relay/RelayProtocol.h"

#include <span>
#include <string>
#include <vector>

// ENet's own types, named here so that users of the link need not see ENet.
struct _ENetHost;
struct _ENetPeer;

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

    /// The greeting every phone opens with: Hello with this build's protocol version.
    static std::vector<std::uint8_t> StandardGreeting();

    /// greeting: the first message on the link (tests give other ones to see the relay refuse them).
    explicit RelayLink(RelayAddress address, std::vector<std::uint8_t> greeting = StandardGreeting())
        : address_(std::move(address)), greeting_(std::move(greeting)) {}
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
    std::vector<std::uint8_t> greeting_;
    _ENetHost* host_ = nullptr;
    _ENetPeer* peer_ = nullptr;
    bool up_ = false;
    double openedAt_ = -1.0; ///< time of the first Poll after Open
    double stillAt_ = 0.0;   ///< when the relay last heard from this link, as its polls see it
    bool sentSinceStill_ = false;
    int malformed_ = 0; ///< messages from the relay that did not decode; the first is logged
};

} // namespace platform::net::relay
