#pragma once
// One phone-side ENet connection to a relay: connect, greet with the protocol version, then messages
// both ways. The session transport and the relay's cloud-anchor store each keep one. Its deadlines count
// wall time, as ENet's own do: a headless game's clock can run far ahead of it.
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

    /// How long a relay has to answer a connect before it is tried again, wall seconds: the first wait,
    /// doubled after each try up to the longest, until the link gives up (RELAY_CONNECT_GIVE_UP_SECONDS
    /// unless told otherwise).
    static constexpr double FIRST_CONNECT_WAIT_SECONDS = 3.0;
    static constexpr double LONGEST_CONNECT_WAIT_SECONDS = 12.0;

    /// The greeting every phone opens with: Hello with this build's protocol version.
    static std::vector<std::uint8_t> StandardGreeting();

    /// greeting: the first message on the link (tests give other ones to see the relay refuse them).
    /// giveUpSeconds: how long connecting is tried before the link reports that no relay answered.
    explicit RelayLink(RelayAddress address, std::vector<std::uint8_t> greeting = StandardGreeting(),
                       double giveUpSeconds = RELAY_CONNECT_GIVE_UP_SECONDS)
        : address_(std::move(address)), greeting_(std::move(greeting)), giveUpSeconds_(giveUpSeconds) {}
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
    /// Handles everything that has arrived; the handler's calls run inside. The time is the caller's
    /// clock, for its handler; the link keeps to the wall clock.
    void Poll(double nowSeconds, Handler& handler);

private:
    void Down(Handler& handler, const std::string& why);
    /// A fresh ENet connection to the relay; false with the reason when none can be made.
    bool Connect(std::string& error);
    void Drop();

    RelayAddress address_;
    std::vector<std::uint8_t> greeting_;
    double giveUpSeconds_;
    _ENetHost* host_ = nullptr;
    _ENetPeer* peer_ = nullptr;
    bool up_ = false;
    double openedAt_ = 0.0;    ///< wall time of Open
    double attemptEnds_ = 0.0; ///< wall time at which the current connect is tried again
    double connectWait_ = 0.0; ///< the current try's wait
    int attempts_ = 0;
    double stillAt_ = 0.0; ///< when the relay last heard from this link, wall time
    bool sentSinceStill_ = false;
    int malformed_ = 0; ///< messages from the relay that did not decode; the first is logged
};

} // namespace platform::net::relay
