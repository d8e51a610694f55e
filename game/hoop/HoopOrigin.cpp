#include "game/hoop/HoopOrigin.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/GameStateTracker.h"
#include "game/hoop/Hoop.h"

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
    // The rim swings on its hinge in world space while the hoop grows under it; it is put back where
    // the hoop holds it once the hoop has its size, and hung on its hinge again there.
    Hoop* parts = root->GetComponent<Hoop>();
    engine::GameObject* rim = parts ? parts->rim.get() : nullptr;
    const engine::Ref<engine::GameObject> rimRef(rim);
    const glm::vec3 rimPosition = rim ? rim->transform().localPosition : glm::vec3(0.0f);
    const glm::quat rimRotation = rim ? rim->transform().localRotation : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    float t = 0.0f;
    while (t < 1.0f) {
        if (!hoop) co_return;
        // A flat zero height would give the physics shapes a degenerate scale for one frame.
        hoop->transform().localScale =
            glm::vec3(sceneSize, sceneSize * std::max(t, MIN_HEIGHT_SHARE), sceneSize);
        t += engine().time().deltaTime;
        co_await engine::NextFrame{};
    }
    if (!hoop) co_return;
    hoop->transform().localScale = glm::vec3(sceneSize);
    if (auto* grownRim = rimRef.get()) {
        grownRim->transform().localPosition = rimPosition;
        grownRim->transform().localRotation = rimRotation;
        if (auto* grown = hoop->GetComponent<Hoop>()) grown->RefreshRim();
    }
}

} // namespace game
