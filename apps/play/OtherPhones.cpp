#include "apps/play/OtherPhones.h"

#include "engine/core/Engine.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/shot/Self.h"
#include "platform/desktop/net/SessionLayer.h"
#include "platform/net/NetworkEntity.h"
#include "platform/net/NetworkLayer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dribbix::play {
namespace {

const engine::Color SCREEN_COLOR{0.05f, 0.05f, 0.07f, 1};
const engine::Color LENS_COLOR{0.15f, 0.15f, 0.17f, 1};

// The colour of the player whose phone created the entity; white while the registry has none.
engine::Color PlayerColorOf(platform::net::NetworkId entity) {
    for (const auto& record : game::CharacterObjectRegistry::AllPlayersDictionary().Records())
        if (platform::net::SameCreator(record->netid, entity) && record->color.a > 0) return record->color;
    return engine::Color::White();
}

} // namespace

std::vector<RoomSolid> OtherPhoneSolids(const engine::Engine& engine) {
    std::vector<RoomSolid> solids;
    const auto* layer = engine.Service<platform::net::NetworkLayer>();
    if (!layer || !layer->IsRunning()) return solids;
    for (const game::Self* self : engine.FindObjectsOfType<game::Self>()) {
        const platform::net::NetworkEntity* entity = layer->EntityOf(self->gameObject());
        if (!entity || entity->IsOwner() || !entity->IsAttached()) continue;
        // The self object sits at its player's camera, looking where the camera looks (+z); the phone's
        // screen faces its player, its back (with the lens) faces the way it looks.
        const engine::Transform& pose = self->transform();
        const glm::mat4 phone =
            glm::translate(glm::mat4(1.0f), pose.position()) * glm::mat4_cast(pose.rotation());
        solids.push_back({glm::scale(phone, OTHER_PHONE_SIZE), engine::ShapeKind::Box,
                          PlayerColorOf(entity->networkId())});
        const glm::vec3 screen{OTHER_PHONE_SIZE.x * 0.9f, OTHER_PHONE_SIZE.y * 0.93f, 0.001f};
        solids.push_back({glm::scale(glm::translate(phone, {0, 0, -OTHER_PHONE_SIZE.z * 0.5f}), screen),
                          engine::ShapeKind::Box, SCREEN_COLOR});
        const glm::vec3 lens{0.012f, 0.012f, 0.002f};
        solids.push_back(
            {glm::scale(glm::translate(phone, {-OTHER_PHONE_SIZE.x * 0.28f, OTHER_PHONE_SIZE.y * 0.38f,
                                               OTHER_PHONE_SIZE.z * 0.5f}),
                        lens),
             engine::ShapeKind::Box, LENS_COLOR});
    }
    return solids;
}

} // namespace dribbix::play
