#pragma once
// Phones of one multiplayer game in the play scene, brought there through the lobby (the host's session
// started on the layer as the menu's Host button does, the others joining it as a scanned code does,
// then the host's level, size and launch tapped in the lobby), for the shared anchor to be tested on.
// Each phone has a SharedAnchorDriver: the host places the hoop on the table, the others look at it.
// Used by the shared-anchor tests and by the alignment figure's run (bench/anchor).
#include "apps/sim/SharedAnchorDriver.h"
#include "engine/core/Engine.h"
#include "game/core/GameState.h"
#include "platform/net/SessionListener.h"
#include "tests/support/PhoneHarness.h"

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace anchortest {

using test_support::PhoneHarness;

/// The table's spot for the hoop, where the host aims and the others look.
inline constexpr glm::vec3 HOOP_SPOT{0.0f, 0.75f, -0.1f};
/// Where a phone looks so as not to see the table's spot.
inline constexpr glm::vec3 LOOK_AWAY{0.0f, 1.5f, -6.0f};
/// How far a joining phone's hoop may stand from the host's: the simulated service's resolve error.
inline constexpr double MAX_ERROR_CM = 1.0, MAX_ERROR_DEG = 0.5;

/// What a phone hears of its session: its start, and the AnchorResolved reports.
class SessionHeard final : public platform::net::SessionListener {
public:
    void OnStartDone(bool ok) override { started = ok; }
    void OnGlobalEvent(const platform::net::NetworkEvent& event) override;
    /// clientid of every AnchorResolved heard, in order.
    std::vector<uint64_t> reports;
    bool started = false;
};

class AnchorMatch {
public:
    /// Phone 0 hosts; Start brings the others in.
    explicit AnchorMatch(int phones, uint64_t seed, platform::net::LinkConditions link = {});
    ~AnchorMatch();

    PhoneHarness phones;
    std::vector<std::unique_ptr<SessionHeard>> heard;
    std::vector<std::unique_ptr<dribbix::sim::SharedAnchorDriver>> drivers;

    /// The host's session and lobby, `joining` phones in it, and the play scene launched by the host;
    /// false (error() says which step) when a step did not happen in time.
    bool Start(int joining);
    /// Frames, each phone's driver before its frame, until every phone that plays is done or the game
    /// time ran out; true when all were done.
    bool ShareAnchor(double maxSeconds = 30.0);
    /// One round of frames with the drivers.
    void Step();
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Step();
    }
    /// Rounds of frames with the drivers until the condition holds or the game time ran out.
    bool RunUntil(const std::function<bool()>& condition, double maxSeconds = 5.0);
    /// The phone's game state.
    int State(int phone);
    /// The shared hoop's room pose on the phone.
    std::optional<platform::Pose> Hoop(int phone);
    /// The phone's hoop against the host's; a huge error (and error() set) when a phone has no hoop.
    dribbix::sim::AnchorAlignment Alignment(int phone);
    /// Taps the control (a direct child of the named panel, or any active object of that name when the
    /// panel is empty) at its centre through the pointer routing, in two frames of that phone; false when
    /// it is not there to tap.
    bool Tap(int phone, const std::string& panel, const std::string& control);

    /// Rounds of frames until the phone's game state is the one given.
    bool WaitForState(int phone, game::GameState state, double maxSeconds = 5.0);
    /// The AnchorResolved reports the host heard from the phone's player.
    size_t ReportsFrom(int phone);
    /// The cloud anchor id the phone's anchor entity took up (a joining phone's); empty without one.
    std::string PublishedId(int phone);
    /// The phone's log lines that begin with the text.
    size_t Logged(int phone, const std::string& start);
    /// The first live component of the type on the phone, and how many there are.
    template <class T> T* Find(int phone) {
        return phones[phone].In([&] { return phones[phone].engine().FindObjectOfType<T>(); });
    }
    template <class T> size_t Count(int phone) {
        return phones[phone].In([&] { return phones[phone].engine().FindObjectsOfType<T>().size(); });
    }

    /// The first step that failed; empty while all went well.
    const std::string& error() const { return error_; }

private:
    bool Connect(int phone);
    bool Fail(const std::string& what);
    std::string error_;
    int playing_ = 1;
};

} // namespace anchortest
