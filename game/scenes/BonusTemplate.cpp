/*
 * Describes the floating bonus as a recipe that adds its behaviour, trigger, look and sparkle to
 * an empty root each time it is instantiated.
 */
#include "game/scenes/BonusTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Visuals.h"
#include "game/shot/BonusBehaviour.h"

namespace game {

engine::Template BonusTemplate() {
    return {"Bonus", [](engine::GameObject& root) {
                root.AddComponent<BonusBehaviour>();
                auto& trigger = root.AddComponent<engine::SphereCollider>();
                trigger.isTrigger = true;
                trigger.radius = BONUS_RADIUS;
                auto& shape = root.AddComponent<engine::ShapeRenderer>();
                shape.kind = engine::ShapeKind::Sphere;
                // Drawn 0.36 m across inside a trigger 0.6 m across, so a ball that narrowly
                // misses the visible sphere still touches the bonus.
                shape.size = glm::vec3(BONUS_RADIUS * 1.2f);
                auto& sparkle = root.AddComponent<engine::ParticleSystem>();
                sparkle.loop = true;
                sparkle.playOnAwake = true;
                sparkle.rateOverTime = 6.0f;
            }};
}

} // namespace game
