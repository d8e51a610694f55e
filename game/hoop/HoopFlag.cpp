/*
 * Finds the flag's cloth, hoop and wind once at the start, then turns the current wind into cloth
 * acceleration each frame.
 */
#include "game/hoop/HoopFlag.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameStateTracker.h"
#include "game/hoop/Hoop.h"
#include "game/hoop/HoopBehaviour.h"

namespace game {

namespace {
constexpr float FLAG_WIND_SCALE = 10.0f;
const glm::vec3 FLAG_FLUTTER{1.0f, 0.0f, 0.0f};
} // namespace

void HoopFlag::Start() {
    sceneSize = GameStateTracker::sceneSize;
    if (!cloth) cloth = GetComponent<engine::Cloth>();
    if (!hoop) hoop = gameObject().GetComponentInParent<Hoop>();
    if (!hoop) hoop = engine().FindObjectOfType<Hoop>();
    // Looked up on the hoop's own object, so the hoop must have been found first.
    if (!hoopBehaviour) hoopBehaviour = hoop ? hoop->GetComponent<HoopBehaviour>() : nullptr;
    if (!cloth || !hoop || !hoopBehaviour)
        engine::Log::Warning("The flag '" + name() + "' has no cloth, hoop or wind");
}

void HoopFlag::Update() {
    engine::Cloth* flag = cloth.get();
    if (!flag || !hoop || !hoopBehaviour) return;
    // Wind (2, 0, 0) with windForce 0.5 and both other factors 1 gives (10, 0, 0); a windForce of
    // 0 leaves just the flutter.
    flag->externalAcceleration =
        hoopBehaviour->windDirection * (hoop->windForce * sceneSize * windForceMultiplier) * FLAG_WIND_SCALE;
    flag->randomAcceleration = FLAG_FLUTTER;
}

} // namespace game
