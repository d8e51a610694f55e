#include "apps/play/OtherPhones.h"

#include "engine/core/Engine.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/shot/Self.h"
#include "platform/desktop/net/SessionLayer.h"
#include "platform/net/NetworkEntity.h"
#include "platform/net/NetworkLayer.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dribbix::play {
namespace {

const engine::Color BODY_COLOR{0.13f, 0.13f, 0.15f, 1};
const engine::Color LENS_COLOR{0.05f, 0.05f, 0.06f, 1};
constexpr float BEZEL = 0.003f;
constexpr float SCREEN_THICKNESS = 0.0008f;

// The colour of the player whose phone created the entity; white while the registry has none.
engine::Color PlayerColorOf(platform::net::NetworkId entity) {
    for (const auto& record : game::CharacterObjectRegistry::AllPlayersDictionary().Records())
        if (platform::net::SameCreator(record->netid, entity) && record->color.a > 0) return record->color;
    return engine::Color::White();
}

void AddPhone(std::vector<ExtraSolid>& out, const glm::mat4& phone, const engine::Color& colour) {
    ExtraSolid body{engine::ShapeKind::Box, phone, BODY_COLOR, {SurfaceFinish::Metal, 0, {}, nullptr}};
    body.rounded = OTHER_PHONE_SIZE;
    // Edges rounded right through the body's thickness, as a phone's sides are.
    body.roundRadius = OTHER_PHONE_SIZE.z * 0.5f;
    out.push_back(body);
    // The screen faces the phone's own player (-z), a thin lit pane inside a black bezel.
    const glm::vec3 screenSize{OTHER_PHONE_SIZE.x - 2 * BEZEL, OTHER_PHONE_SIZE.y - 2 * BEZEL,
                               SCREEN_THICKNESS};
    ExtraSolid screen{engine::ShapeKind::Box,
                      glm::translate(phone, {0, 0, -OTHER_PHONE_SIZE.z * 0.5f - SCREEN_THICKNESS * 0.5f}),
                      colour,
                      {SurfaceFinish::Screen, 0, {}, nullptr}};
    screen.rounded = screenSize;
    screen.roundRadius = SCREEN_THICKNESS * 0.5f;
    out.push_back(screen);
    // The camera's bump and lens on the back, top left as its player holds it.
    const glm::vec3 bumpAt{-OTHER_PHONE_SIZE.x * 0.28f, OTHER_PHONE_SIZE.y * 0.38f,
                           OTHER_PHONE_SIZE.z * 0.5f};
    ExtraSolid bump{
        engine::ShapeKind::Box, glm::translate(phone, bumpAt + glm::vec3(0, 0, 0.001f)), BODY_COLOR, {}};
    bump.rounded = {0.024f, 0.024f, 0.002f};
    bump.roundRadius = 0.001f;
    out.push_back(bump);
    const glm::mat4 lensFrame = glm::rotate(glm::translate(phone, bumpAt + glm::vec3(0, 0, 0.0025f)),
                                            glm::half_pi<float>(), {1, 0, 0});
    out.push_back({engine::ShapeKind::Cylinder,
                   glm::scale(lensFrame, {0.011f, 0.0015f, 0.011f}),
                   LENS_COLOR,
                   {SurfaceFinish::Metal, 0, {}, nullptr}});
}

} // namespace

std::vector<ExtraSolid> OtherPhoneSolids(const engine::Engine& engine, const glm::vec3& eye) {
    std::vector<ExtraSolid> solids;
    const auto* layer = engine.Service<platform::net::NetworkLayer>();
    if (!layer || !layer->IsRunning()) return solids;
    for (const game::Self* self : engine.FindObjectsOfType<game::Self>()) {
        const platform::net::NetworkEntity* entity = layer->EntityOf(self->gameObject());
        if (!entity || entity->IsOwner() || !entity->IsAttached()) continue;
        const engine::Transform& pose = self->transform();
        if (glm::distance(pose.position(), eye) < OTHER_PHONE_NEAR_DISTANCE) continue;
        // The self object sits at its player's camera, looking where the camera looks (+z): the screen
        // faces its player, the back with the lens faces the way it looks.
        AddPhone(solids, glm::translate(glm::mat4(1.0f), pose.position()) * glm::mat4_cast(pose.rotation()),
                 PlayerColorOf(entity->networkId()));
    }
    return solids;
}

} // namespace dribbix::play
