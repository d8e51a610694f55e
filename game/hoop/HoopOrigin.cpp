#include "game/hoop/HoopOrigin.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/GameStateTracker.h"

#include <algorithm>

namespace game {

namespace {
constexpr float MIN_HEIGHT_SHARE = 0.01f;
}

void HoopOrigin::startHoopWithAnimation() {
    if (auto* source = GetComponent<engine::AudioSource>()) source->Play();
    if (auto* particles = NextLevelParticle.get())
        for (auto* effect : particles->gameObject().GetComponentsInChildren<engine::ParticleSystem>())
            effect->Play();
    StartTask(Grow());
}

engine::Task HoopOrigin::Grow() {
    // The hoop root is the parent; an origin placed on the root itself grows its own object.
    engine::GameObject* root = gameObject().parent() ? gameObject().parent() : &gameObject();
    const engine::Ref<engine::GameObject> hoop(root);
    const float sceneSize = GameStateTracker::sceneSize;
    float t = 0.0f;
    while (t < 1.0f) {
        if (!hoop) co_return;
        // A flat zero height would give the physics shapes a degenerate scale for one frame.
        hoop->transform().localScale =
            glm::vec3(sceneSize, sceneSize * std::max(t, MIN_HEIGHT_SHARE), sceneSize);
        t += engine().time().deltaTime;
        co_await engine::NextFrame{};
    }
    if (hoop) hoop->transform().localScale = glm::vec3(sceneSize);
}

} // namespace game
