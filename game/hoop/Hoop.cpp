#include "game/hoop/Hoop.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/core/GameStateTracker.h"
#include "game/hoop/HoopOrigin.h"
#include "game/shot/WindGenerator.h"

namespace game {

void Hoop::Start() {
    const float sceneSize = GameStateTracker::sceneSize;
    // A smaller hoop has a lighter lever on the same rim, so its spring is softened with the scale.
    if (auto* hinge = rim ? rim->GetComponent<engine::HingeJoint>() : nullptr) {
        engine::JointSpring spring = hinge->spring;
        spring.spring *= sceneSize;
        hinge->SetSpring(spring);
    } else {
        engine::Log::Warning("Hoop '" + name() + "' has no hinged rim; its spring is left as it is");
    }

    if (auto* board = backBoard ? backBoard->GetComponent<engine::Collider>() : nullptr)
        board->SetBounciness(backboardBouncing);
    else
        engine::Log::Warning("Hoop '" + name() + "' has no backboard collider");

    // In multiplayer the networked hoop creates the generator on the host. A hoop that replaces the
    // previous level's keeps the running generator, so there is only ever one wind.
    if (!IsMultiplayer(GameStateTracker::gameMode) && !engine().FindObjectOfType<WindGenerator>(true))
        engine().CreateObject("WindGenerator").AddComponent<WindGenerator>();
}

void Hoop::RefreshRim() {
    engine::GameObject* rimObject = rim.get();
    if (!rimObject) {
        engine::Log::Warning("Hoop '" + name() + "' has no rim to refresh");
        return;
    }
    rimObject->SetActive(false);
    rimObject->SetActive(true);
}

void Hoop::RefreshFlag() {
    engine::GameObject* flagObject = flag.get();
    if (!flagObject) return; // most hoops have no flag
    flagObject->SetActive(false);
    flagObject->SetActive(true);
}

void Hoop::startHoopWithAnimation() {
    auto* origin = gameObject().GetComponentInChildren<HoopOrigin>(true);
    if (!origin) {
        engine::Log::Warning("Hoop '" + name() + "' has no origin to animate");
        return;
    }
    origin->startHoopWithAnimation();
}

} // namespace game
