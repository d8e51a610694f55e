#pragma once
// Walks one phone of a multiplayer game through the shared anchor the way a player does. The host
// looks at the hoop's spot until its placer shows the hoop there, lets it follow the aim a moment and
// taps the confirm control (through the pointer routing, at the control's centre); the anchor is then
// hosted by the game. A joining phone looks at the same spot, where the host's hoop stands, until it
// has resolved the anchor. The caller puts each phone where it stands (SimPhone::pose.position) and
// runs every call with that phone's values live.
//
//   SharedAnchorDriver driver(engine, phone, hoopSpot);
//   while (!driver.Done()) { driver.BeforeFrame(); /* the phone's frame */ }
//   AnchorAlignment a = CompareHoops(*HoopInRoom(hostEngine, host), *HoopInRoom(engine, phone));
#include "engine/ui/PointerRouter.h"
#include "platform/ar/Pose.h"

#include <glm/glm.hpp>
#include <optional>

namespace engine {
class Engine;
}

namespace dribbix::sim {

class SimPhone;

class SharedAnchorDriver {
public:
    /// How long the host lets the hoop follow its aim before it confirms, seconds of game time.
    static constexpr double SETTLE_SECONDS = 1.0;

    /// roomSpot: where the hoop goes (room space; on a surface the simulated room has).
    SharedAnchorDriver(engine::Engine& engine, SimPhone& phone, const glm::vec3& roomSpot);

    /// Where the host aims and a joining phone looks (room space); a caller may move it (to a hoop
    /// that floats in air mode, or away to keep a phone from finding the anchor).
    glm::vec3 spot;

    /// Before each of the phone's frames: aims the phone, and on the host presses confirm once the hoop
    /// has settled (down in one frame, up in the next).
    void BeforeFrame();
    /// The host has hosted the anchor; a joining phone has resolved it. (Also true once the match runs.)
    bool Done() const;

private:
    engine::Engine& engine_;
    SimPhone& phone_;
    engine::PointerRouter pointer_;
    std::optional<double> placingSince_;
    std::optional<glm::vec2> pressedAt_;
    bool confirmed_ = false;
};

/// How far one phone's hoop stands from the host's in the room: centimetres, and degrees of turn.
struct AnchorAlignment {
    double errorCm = 0;
    double errorDeg = 0;
};

/// The shared hoop's pose in the room as this phone shows it; none before the phone has it.
std::optional<platform::Pose> HoopInRoom(const engine::Engine& engine, const SimPhone& phone);
AnchorAlignment CompareHoops(const platform::Pose& hostHoop, const platform::Pose& phoneHoop);
/// How many resolves the phone's shared-anchor controller has asked the AR service for.
int ResolveAttempts(const engine::Engine& engine);

} // namespace dribbix::sim
