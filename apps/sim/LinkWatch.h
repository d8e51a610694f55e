#pragma once
// Whether a phone of a headless match lost its link before its last round ended: the relay link dropped
// or never came, or its session ended under it. A host that merely sees a joining phone leave keeps its
// own session and has lost nothing; a joining phone told that the host left after the last round is how
// every match ends.
#include "platform/net/NetworkLayer.h"
#include "platform/net/SessionListener.h"

#include <functional>
#include <optional>
#include <string>

namespace dribbix::sim {

class LinkWatch final : public platform::net::SessionListener {
public:
    /// matchOver: the phone has ended its last round.
    LinkWatch(platform::net::NetworkLayer& layer, std::function<bool()> matchOver)
        : layer_(layer), matchOver_(std::move(matchOver)) {}

    void OnDisconnected(const std::string& reason) override {
        if (!layer_.IsConnected()) Note(reason);
    }
    void OnConnectFailed(const std::string& reason) override { Note("no relay: " + reason); }

    /// The first loss before the match was over; none when the link held.
    const std::optional<std::string>& lost() const { return lost_; }

private:
    void Note(const std::string& reason) {
        if (!lost_ && !matchOver_()) lost_ = reason.empty() ? "no reason given" : reason;
    }

    platform::net::NetworkLayer& layer_;
    std::function<bool()> matchOver_;
    std::optional<std::string> lost_;
};

} // namespace dribbix::sim
