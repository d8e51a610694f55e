// A phone's session traffic through a relay: requests and answers in the relay's protocol, datagrams
// wrapped with the peer they go to or came from.
#include "platform/desktop/net/RelayTransport.h"

#include "platform/desktop/net/relay/RelayLink.h"
#include "platform/net/SessionRules.h"

#include <set>

namespace platform::net {
namespace {

using namespace relay;

// Turns the session calls into relay messages on one link and turns what comes back into transport
// events. Nothing is reported from inside a call: outcomes, local refusals included, collect in
// pending_ and leave in order through Poll, which also drives the link and receives its callbacks.
// The role flags and peer set, changed by the relay's answers, decide which datagrams may be sent
// and which are heard. ConnectRelay comes first, since hosting and joining are refused until the
// link is up.
class EnetTransport final : public Transport, private RelayLink::Handler {
public:
    EnetTransport(const RelayAddress& relay, double giveUpSeconds)
        : link_(relay, RelayLink::StandardGreeting(), giveUpSeconds) {}

    // Can be called repeatedly. With the link already up it queues RelayConnected again; with it
    // open but not yet up it queues nothing, because OnUp or OnDown will report the outcome.
    void ConnectRelay() override {
        if (link_.IsOpen()) {
            if (link_.IsUp()) Later(TransportEventKind::RelayConnected);
            return;
        }
        std::string error;
        if (!link_.Open(error)) Later(TransportEventKind::RelayConnectFailed, error);
    }

    void HostSession(const std::string& publicName, const std::string& hostName, int maxPlayers) override {
        Message m;
        m.op = Op::Host;
        m.name = publicName;
        m.hostName = hostName;
        m.maxPlayers = maxPlayers;
        // The relay refuses bad names too; saying so here spares the round trip and keeps the texts alike.
        if (!IsValidSessionName(publicName) || !IsValidHostName(hostName))
            return Later(TransportEventKind::SessionCreateFailed, reason::BAD_NAME);
        Request(m, TransportEventKind::SessionCreateFailed);
    }

    // Queues an empty SessionList when the question can't be asked, so the caller sees the same
    // event as for a search without a match.
    void FindSession(const std::string& publicName) override {
        Message m;
        m.op = Op::Find;
        m.name = publicName;
        // A name the relay would refuse matches nothing it holds.
        if (!IsValidSessionName(publicName) || !link_.IsUp() || !link_.Send(Encode(m), RELIABLE_CHANNEL))
            Later(TransportEventKind::SessionList);
    }

    void JoinSession(const std::string& publicName) override {
        Message m;
        m.op = Op::Join;
        m.name = publicName;
        if (!IsValidSessionName(publicName))
            return Later(TransportEventKind::SessionJoinFailed, reason::BAD_NAME);
        Request(m, TransportEventKind::SessionJoinFailed);
    }

    // False means nothing was handed to the link: the payload is too large, there is no session,
    // or the receiver is not allowed. A host may address peers in peers_, a joined phone just
    // HOST_PEER.
    bool Send(PeerId to, Delivery delivery, std::span<const std::uint8_t> bytes) override {
        if (bytes.size() > MAX_DATAGRAM_BYTES || !inSession_) return false;
        if (isHost_ ? !peers_.contains(to) : to != HOST_PEER) return false;
        std::vector<std::uint8_t> message(DATA_HEADER_BYTES + bytes.size());
        WriteDataHeader(message.data(), Op::Send, to);
        std::copy(bytes.begin(), bytes.end(), message.begin() + DATA_HEADER_BYTES);
        return link_.Send(message, delivery == Delivery::Reliable ? RELIABLE_CHANNEL : UNRELIABLE_CHANNEL);
    }

    void Kick(PeerId peer, const std::string& why) override {
        if (!isHost_ || !peers_.contains(peer)) return;
        Message m;
        m.op = Op::Kick;
        m.peer = peer;
        m.text = why.substr(0, MAX_REASON_BYTES);
        // Gone for sending at once; the relay's notice that it left still comes, as for any client.
        if (link_.Send(Encode(m), RELIABLE_CHANNEL)) {
            // Moving the peer from one set to the other stops traffic both ways, as Send and
            // Deliver consult peers_, while kicked_ lets the later PeerLeft through. If the send
            // fails the peer stays a full member.
            peers_.erase(peer);
            kicked_.insert(peer);
        }
    }

    void Leave() override {
        link_.Close();
        ForgetSession();
        // Events queued but not yet polled are dropped too, so nothing from the abandoned session
        // surfaces afterwards.
        pending_.clear();
    }

    void Poll(double nowSeconds, std::vector<TransportEvent>& out) override {
        // The link runs first, so events its callbacks queue go out in this same call, behind
        // those already waiting. They are appended to out, whose earlier contents stay.
        link_.Poll(nowSeconds, *this);
        for (auto& event : pending_)
            out.push_back(std::move(event));
        pending_.clear();
    }

    std::size_t MaxDatagramBytes() const override { return MAX_DATAGRAM_BYTES; }

private:
    void Later(TransportEventKind kind, std::string_view why = {}, PeerId peer = HOST_PEER) {
        TransportEvent event;
        event.kind = kind;
        // Copied into a string because the event waits in pending_ and may outlive the text that
        // why views.
        event.reason = std::string(why);
        event.peer = peer;
        pending_.push_back(std::move(event));
    }
    // Shared by hosting and joining; refused is the event kind that reports a local failure. The
    // relay's own answer comes later through OnMessage, and inSession_ changes only then.
    void Request(const Message& m, TransportEventKind refused) {
        if (!link_.IsUp()) return Later(refused, reason::NOT_CONNECTED);
        if (inSession_) return Later(refused, reason::ALREADY_IN_SESSION);
        link_.Send(Encode(m), RELIABLE_CHANNEL);
    }
    void ForgetSession() {
        inSession_ = false;
        isHost_ = false;
        peers_.clear();
        kicked_.clear();
    }

    void OnUp() override { Later(TransportEventKind::RelayConnected); }
    void OnDown(const std::string& why, bool wasUp) override {
        // Peers are dropped without a PeerLeft for each; the single event below stands for the
        // whole loss.
        ForgetSession();
        Later(wasUp ? TransportEventKind::RelayLost : TransportEventKind::RelayConnectFailed, why);
    }
    void OnMessage(const Message& m, std::uint8_t channel) override {
        switch (m.op) {
        case Op::Hosted:
            inSession_ = true;
            isHost_ = true;
            return Later(TransportEventKind::SessionCreated);
        case Op::HostRefused:
            return Later(TransportEventKind::SessionCreateFailed, m.text);
        case Op::Joined:
            inSession_ = true;
            isHost_ = false;
            return Later(TransportEventKind::SessionJoined, {}, m.peer);
        case Op::JoinRefused:
            return Later(TransportEventKind::SessionJoinFailed, m.text);
        case Op::PeerJoined:
            if (!isHost_) return;
            peers_.insert(m.peer);
            return Later(TransportEventKind::PeerJoined, {}, m.peer);
        case Op::PeerLeft:
            // Reports each departure once. If peer 5 was kicked, peers_ erases 0 and kicked_
            // erases 1, so the notice passes; a repeated notice erases 0 from both and is ignored.
            if (!isHost_ || (peers_.erase(m.peer) == 0 && kicked_.erase(m.peer) == 0)) return;
            return Later(TransportEventKind::PeerLeft, m.text, m.peer);
        case Op::SessionClosed:
            if (!inSession_ || isHost_) return;
            // The link stays open, so another session can be hosted or joined without
            // reconnecting.
            ForgetSession();
            return Later(TransportEventKind::SessionClosed, m.text);
        case Op::Found: {
            TransportEvent event;
            event.kind = TransportEventKind::SessionList;
            if (m.flag) event.sessions.push_back(m.listing);
            pending_.push_back(std::move(event));
            return;
        }
        case Op::Deliver: {
            // Only the session's own peers are heard: an unreliable datagram can overtake the notice of
            // its sender's joining, and nothing may arrive once the session has ended here.
            const bool known = isHost_ ? peers_.contains(m.peer) : inSession_ && m.peer == HOST_PEER;
            if (!known) return;
            TransportEvent event;
            event.kind = TransportEventKind::Received;
            event.peer = m.peer;
            event.delivery = channel == RELIABLE_CHANNEL ? Delivery::Reliable : Delivery::Unreliable;
            event.data.assign(m.payload.begin(), m.payload.end());
            pending_.push_back(std::move(event));
            return;
        }
        default:
            return; // anchor answers belong to the anchor store's own link
        }
    }

    RelayLink link_;
    bool inSession_ = false, isHost_ = false;
    // A peer is in peers_ from its PeerJoined until it leaves or is kicked, and in kicked_ from
    // then until the relay confirms. Both stay empty on a joined phone.
    std::set<PeerId> peers_, kicked_;
    std::vector<TransportEvent> pending_;
};

} // namespace

std::unique_ptr<Transport> CreateRelayTransport(const RelayAddress& relay, double giveUpSeconds) {
    return std::make_unique<EnetTransport>(relay, giveUpSeconds);
}

} // namespace platform::net
