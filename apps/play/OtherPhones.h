#pragma once
// The other players of a session as this phone's camera would see them: each holds a phone where that
// player's self object is (it follows their camera): a dark body with rounded edges, its screen lit in
// the player's colour and facing them, the camera on its back. Built from what the session replicates:
// the self objects' poses and the player registry's colours.
#include "apps/play/ObjectLooks.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {
class Engine;
}

namespace dribbix::play {

/// Size of the phone drawn, metres: width, height and thickness.
constexpr glm::vec3 OTHER_PHONE_SIZE{0.07f, 0.15f, 0.008f};
/// A phone nearer than this to this phone's camera is not drawn: it would cover the view (two players
/// on one spot), where a real one would be a hand held before the lens.
constexpr float OTHER_PHONE_NEAR_DISTANCE = 0.3f;

/// The solids (world space) of the phones of the other players whose self objects this phone has, as
/// seen from this phone's camera at eye; empty outside a session. A player without a colour yet has a
/// white screen.
std::vector<ExtraSolid> OtherPhoneSolids(const engine::Engine& engine, const glm::vec3& eye);

} // namespace dribbix::play
