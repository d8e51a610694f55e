/*
 * Hosts and resolves cloud anchors by asking a relay over a RelayLink. Each request waits in a
 * table under its own number until the reply carrying that number arrives, so replies may come in
 * any order. The link is opened by the first request that needs it, and requests made before it is
 * up go out once it is. Callbacks run only inside Poll, so it must be called regularly, and
 * neither Host nor Resolve answers before it returns.
 */
#include "platform/desktop/net/RelayCloudAnchorStore.h"

#include "platform/desktop/ar/SimulatedCloudAnchorStore.h"
#include "platform/desktop/net/relay/RelayLink.h"

#include <map>
#include <vector>

namespace platform::net {
namespace {

using namespace relay;

class RelayAnchorStore final : public CloudAnchorStore, private RelayLink::Handler {
public:
    RelayAnchorStore(const RelayAddress& relay, double giveUpSeconds)
        : link_(relay, RelayLink::StandardGreeting(), giveUpSeconds) {}

    void Host(const Pose& roomPose, CloudAnchorDone done) override {
        Message m;
        m.op = Op::AnchorHost;
        m.pose = roomPose;
        Ask(m, std::move(done));
    }

    void Resolve(const std::string& cloudId, CloudAnchorDone done) override {
        // A malformed id is answered as not found without asking the relay; the answer waits for
        // the next Poll.
        if (!SimulatedCloudAnchorStore::IsWellFormedId(cloudId)) {
            CloudAnchorAnswer answer;
            answer.cloudId = cloudId;
            answer.error = CLOUD_ANCHOR_NOT_FOUND;
            failed_.emplace_back(std::move(done), std::move(answer));
            return;
        }
        Message m;
        m.op = Op::AnchorResolve;
        m.text = cloudId;
        Ask(m, std::move(done));
    }

    void Poll(double nowSeconds) override {
        link_.Poll(nowSeconds, *this);
        // Taken after the link's poll, so requests failed by a link loss are answered in this same
        // call. The list is moved out first because a callback may ask again and append to failed_
        // during the loop.
        auto failed = std::move(failed_);
        failed_.clear();
        for (auto& [done, answer] : failed)
            if (done) done(answer);
    }

private:
    struct Asked {
        Message message;
        CloudAnchorDone done;
        bool sent = false;
    };

    void Ask(Message m, CloudAnchorDone done) {
        m.request = nextRequest_++;
        // Stored before the link is tried, so that FailAll also answers this request if opening
        // fails.
        asked_[m.request] = Asked{m, std::move(done)};
        if (link_.IsUp()) return SendWaiting();
        std::string error;
        if (!link_.IsOpen() && !link_.Open(error)) FailAll(error);
    }

    void SendWaiting() {
        // A refused send stays unsent and is tried again with the next request or when the link
        // next comes up.
        for (auto& [request, asked] : asked_)
            if (!asked.sent) asked.sent = link_.Send(Encode(asked.message), RELIABLE_CHANNEL);
    }

    void FailAll(const std::string& why) {
        for (auto& [request, asked] : asked_) {
            CloudAnchorAnswer answer;
            answer.cloudId = asked.message.text;
            answer.error = why;
            failed_.emplace_back(std::move(asked.done), std::move(answer));
        }
        asked_.clear();
    }

    void OnUp() override { SendWaiting(); }
    void OnDown(const std::string& why, bool) override { FailAll(why); }
    void OnMessage(const Message& m, std::uint8_t) override {
        if (m.op != Op::AnchorHosted && m.op != Op::AnchorResolved) return;
        auto it = asked_.find(m.request);
        if (it == asked_.end()) return;
        Asked asked = std::move(it->second);
        // Removed before the callback runs, so the callback may ask again and a repeated reply
        // finds nothing.
        asked_.erase(it);
        CloudAnchorAnswer answer;
        answer.ok = m.flag;
        if (m.op == Op::AnchorHosted) {
            // The pose comes from the stored request; the reply's text is the new id on success
            // and the error otherwise.
            answer.roomPose = asked.message.pose;
            (m.flag ? answer.cloudId : answer.error) = m.text;
        } else {
            answer.cloudId = asked.message.text;
            if (m.flag)
                answer.roomPose = m.pose;
            else
                answer.error = CLOUD_ANCHOR_NOT_FOUND;
        }
        if (asked.done) asked.done(answer);
    }

    RelayLink link_;
    std::uint32_t nextRequest_ = 1;
    std::map<std::uint32_t, Asked> asked_;
    std::vector<std::pair<CloudAnchorDone, CloudAnchorAnswer>> failed_;
};

} // namespace

std::unique_ptr<CloudAnchorStore> CreateRelayCloudAnchorStore(const RelayAddress& relay,
                                                              double giveUpSeconds) {
    return std::make_unique<RelayAnchorStore>(relay, giveUpSeconds);
}

} // namespace platform::net
