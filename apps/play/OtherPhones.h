#pragma once
// The other players of a session as this phone's camera would see them: each holds a small phone where
// that player's self object is (it follows their camera), its back in their colour, its screen dark.
// Built from what the session replicates: the self objects' poses and the player registry's colours.
#include "apps/play/SceneRenderer.h"

#include <vector>

namespace engine {
class Engine;
}

namespace dribbix::play {

/// Size of the phone drawn, metres: width, height and thickness.
constexpr glm::vec3 OTHER_PHONE_SIZE{0.075f, 0.155f, 0.009f};

/// The solids (world space) of the phones of the other players whose self objects this phone has;
/// empty outside a session. A player without a colour yet is drawn white.
std::vector<RoomSolid> OtherPhoneSolids(const engine::Engine& engine);

} // namespace dribbix::play
