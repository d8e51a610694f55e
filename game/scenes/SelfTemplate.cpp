/*
 * Describes the player's marker: a kinematic sphere body carrying Self, with a hidden smoke child
 * that Self holds a handle to.
 */
#include "game/scenes/SelfTemplate.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Visuals.h"
#include "game/shot/Self.h"

namespace game {

engine::Template SelfTemplate() {
    // The builder captures nothing and takes the engine from the root, so the template can outlive
    // this call.
    return {"Self", [](engine::GameObject& root) {
                auto& self = root.AddComponent<Self>();
                // A body of its own so that it enters the bonuses' trigger volumes; kinematic, it follows
                // the camera and pushes nothing.
                auto& body = root.AddComponent<engine::Rigidbody>();
                body.isKinematic = true;
                body.useGravity = false;
                root.AddComponent<engine::SphereCollider>().radius = SELF_RADIUS;

                // As a child of the root the smoke moves with the marker.
                auto& smoke = root.engine().CreateObject("Smoke", &root);
                auto& cloud = smoke.AddComponent<engine::ShapeRenderer>();
                cloud.kind = engine::ShapeKind::Quad;
                cloud.size = glm::vec3(0.6f, 0.6f, 1.0f);
                cloud.color = {0.55f, 0.55f, 0.55f, 0.92f};
                auto& puffs = smoke.AddComponent<engine::ParticleSystem>();
                puffs.loop = true;
                puffs.playOnAwake = true;
                puffs.startColor = {0.6f, 0.6f, 0.6f, 0.8f};
                // Switched off only after its renderer and particles are set up; showing the smoke
                // then means activating this one object.
                smoke.SetActive(false);
                self.smoke = &smoke;
            }};
}

} // namespace game
