#include "game/shot/BonusBehaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Visuals.h"
#include "game/core/GameStateTracker.h"
#include "game/shot/BasketBall.h"
#include "game/shot/BonusAnimationsController.h"
#include "game/shot/BonusSpawner.h"
#include "game/shot/Player.h"
#include "game/shot/RoundScoring.h"
#include "game/shot/Self.h"
#include "game/shot/ShotNetworking.h"

namespace game {

bool BonusBehaviour::OwnedByThisPhone(const engine::GameObject& object) const {
    if (!IsMultiplayer(GameStateTracker::gameMode)) return true;
    // Without a session every object in the scene is a local object of this phone.
    ShotNetworking* networking = RunningShotNetworking(engine());
    return !networking || networking->IsOwner(object);
}

void BonusBehaviour::Awake() {
    // Also after a pick-up: DestroyBonusEvent is unreliable, so the owner sends it once more.
    Invoke(
        [this] {
            if (OwnedByThisPhone(gameObject())) RemoveBonus();
        },
        BONUS_SELF_DESTROY_TIME);
}

void BonusBehaviour::RemoveBonus() {
    if (IsMultiplayer(GameStateTracker::gameMode))
        if (ShotNetworking* networking = RunningShotNetworking(engine())) {
            networking->SendDestroyBonusEvent(gameObject());
            return;
        }
    engine().Destroy(&gameObject());
}

void BonusBehaviour::OnDestroyBonusEvent() {
    if (!OwnedByThisPhone(gameObject())) {
        engine::Log::Info("Bonus is not owned by me. Not destroying bonus");
        return;
    }
    engine::Log::Info("Server destroying bonus");
    engine().Destroy(&gameObject());
}

void BonusBehaviour::Start() {
    // The kind is set after creation; its colour tells the player what they will get.
    static const engine::Color COLORS[] = {
        {1.0f, 0.8f, 0.1f, 1.0f}, // points: gold
        {0.2f, 0.6f, 1.0f, 1.0f}, // time: blue
        {1.0f, 0.3f, 0.1f, 1.0f}, // combo: fire
        {0.6f, 0.6f, 0.6f, 1.0f}, // smoke: grey
    };
    if (bonusID < 0 || bonusID > BonusSpawner::SMOKE_ID) return;
    for (auto* shape : gameObject().GetComponentsInChildren<engine::ShapeRenderer>(true))
        shape->color = COLORS[bonusID];
}

void BonusBehaviour::OnTriggerEnter(engine::Collider& other) {
    Self* marker = other.gameObject().GetComponentInParent<Self>();
    if (collected_ || !marker) return;
    // Each player collects with their own marker, on their own phone.
    if (!OwnedByThisPhone(marker->gameObject())) return;
    collected_ = true;
    ApplyEffect();
    if (auto* animations = engine().FindObjectOfType<BonusAnimationsController>())
        animations->PlayBonus(bonusID);
    RemoveBonus();
}

void BonusBehaviour::ApplyEffect() {
    auto* player = engine().FindObjectOfType<Player>();
    BasketBall* ball = player ? player->currentBall.get() : nullptr;
    switch (bonusID) {
    case BonusSpawner::POINTS_ID:
        engine::Log::Info("POINTS BONUS!");
        if (ball) ball->MakeScore(EXTRA_POINTS_MULTIPLIER);
        break;
    case BonusSpawner::TIME_ID:
        engine::Log::Info("TIME BONUS!");
        if (auto* round = engine().FindObjectOfType<RoundScoring>()) round->AddTime(TIME_BONUS_SECONDS);
        break;
    case BonusSpawner::COMBO_ID:
        engine::Log::Info("COMBO BONUS!");
        if (player && ball) {
            player->serialBasketCount = ball->comboTreshold;
            player->ActivateBallCombo();
        }
        break;
    case BonusSpawner::SMOKE_ID:
        engine::Log::Info("SMOKE BONUS!");
        for (Self* self : engine().FindObjectsOfType<Self>()) {
            if (!OwnedByThisPhone(self->gameObject())) continue;
            engine::Log::Info("Protecting myself from smoke");
            self->ProtectFromSmoke();
        }
        engine::Log::Info("Sending somoke event");
        if (ShotNetworking* networking = RunningShotNetworking(engine()))
            networking->SendSmokeBonusEvent();
        else
            engine::Log::Warning("No network session to send the smoke to");
        break;
    default:
        engine::Log::Warning("Bonus of unknown kind " + std::to_string(bonusID) + " collected");
        break;
    }
}

} // namespace game
