/*
 * Runs one bonus object from its appearance to its removal, either by pick-up or by time-out. In
 * single player, or without a network session, it collects and destroys itself directly. In a
 * session the kind travels through the replicated state, the phone that owns the bonus decides who
 * collected it, and removal goes through an event that only the owner acts on.
 */
#include "game/shot/BonusBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Visuals.h"
#include "game/core/GameStateTracker.h"
#include "game/multiplayer/NetworkStates.h"
#include "game/multiplayer/WhileAlive.h"
#include "game/shot/BasketBall.h"
#include "game/shot/BonusAnimationsController.h"
#include "game/shot/BonusSpawner.h"
#include "game/shot/Player.h"
#include "game/shot/RoundScoring.h"
#include "game/shot/Self.h"
#include "game/shot/ShotNetworking.h"

namespace game {

namespace {

bool OwnedHere(const engine::Engine& engine, const engine::GameObject& object) {
    if (!IsMultiplayer(GameStateTracker::gameMode)) return true;
    // Without a session every object in the scene is a local object of this phone.
    ShotNetworking* networking = RunningShotNetworking(engine);
    return !networking || networking->IsOwner(object);
}

} // namespace

void BonusBehaviour::Awake() {
    // The timer runs on every phone that has a copy, but only the owner's may remove the bonus, so
    // one time-out does not send several destroy events.
    Invoke(
        [this] {
            if (OwnedHere(engine(), gameObject())) RemoveBonus();
        },
        BONUS_SELF_DESTROY_TIME);
}

void BonusBehaviour::RemoveBonus() {
    if (IsMultiplayer(GameStateTracker::gameMode))
        if (ShotNetworking* networking = RunningShotNetworking(engine())) {
            // With a session this only sends the request; the object stays until OnEvent destroys
            // it on the owning phone.
            networking->SendDestroyBonusEvent(gameObject());
            return;
        }
    engine().Destroy(&gameObject());
}

void BonusBehaviour::OnEvent(const DestroyBonusEvent&) {
    if (!OwnedHere(engine(), gameObject())) {
        engine::Log::Info("Bonus is not owned by me. Not destroying bonus");
        return;
    }
    engine::Log::Info("Server destroying bonus");
    engine().Destroy(&gameObject());
}

void BonusBehaviour::SetKind(int32_t kind) {
    bonusID = kind;
    // Only the owner writes the replicated id; other phones learn it through KindChanged. The
    // local colour is updated either way.
    if (auto state = BonusState::Of(entity_))
        if (entity_->IsOwner()) state->id(kind);
    ShowKind();
}

void BonusBehaviour::Start() {
    ShowKind();
}

void BonusBehaviour::ShowKind() {
    // Its colour tells the player what they will get.
    static const engine::Color COLORS[] = {
        {1.0f, 0.8f, 0.1f, 1.0f}, // points: gold
        {0.2f, 0.6f, 1.0f, 1.0f}, // time: blue
        {1.0f, 0.3f, 0.1f, 1.0f}, // combo: fire
        {0.6f, 0.6f, 0.6f, 1.0f}, // smoke: grey
    };
    // The kind may come from the network, so it is checked before it indexes the colours, whose
    // last entry belongs to SMOKE_ID. An unknown kind leaves the colours as they are.
    if (bonusID < 0 || bonusID > BonusSpawner::SMOKE_ID) return;
    for (auto* shape : gameObject().GetComponentsInChildren<engine::ShapeRenderer>(true))
        shape->color = COLORS[bonusID];
}

void BonusBehaviour::OnAttached(platform::net::NetworkEntity& entity) {
    const auto state = BonusState::Of(&entity);
    if (!state) {
        engine::Log::Error("A bonus entity without a bonus state");
        return;
    }
    // Kept only once the state is known to exist, since SetKind and KindChanged reach the state
    // through it.
    entity_ = &entity;
    // The host makes it where it stays, unscaled: each phone gives its copy the scene's size.
    transform().localScale *= GameStateTracker::sceneSize;
    entity.AddCallback(BonusState::Property::id, WhileAlive(*this, &BonusBehaviour::KindChanged));
}

void BonusBehaviour::OnDetached(platform::net::NetworkEntity&) {
    entity_ = nullptr;
}

void BonusBehaviour::KindChanged() {
    if (auto state = BonusState::Of(entity_)) {
        bonusID = state->id();
        ShowKind();
    }
}

void BonusBehaviour::OnTriggerEnter(engine::Collider& other) {
    Self* marker = other.gameObject().GetComponentInParent<Self>();
    // collected_ keeps a second contact from collecting the bonus again while its removal is still
    // on the way.
    if (collected_ || !marker) return;
    ShotNetworking* networking =
        IsMultiplayer(GameStateTracker::gameMode) ? RunningShotNetworking(engine()) : nullptr;
    if (!networking) { // this phone's own bonus and marker
        collected_ = true;
        Collect(engine(), bonusID);
        RemoveBonus();
        return;
    }
    // Each player collects with their own marker, on their own phone; whose it is, the host decides, so
    // that two players who reach it together do not both get it.
    const bool ownMarker = networking->IsOwner(marker->gameObject());
    // A phone that does not own the bonus never collects or removes it here; it only reports a
    // touch by its own marker, and leaves collected_ unset.
    if (!networking->IsOwner(gameObject())) {
        if (ownMarker) marker->TouchedBonus(bonusID);
        return;
    }
    // From here on this phone owns the bonus, so the first marker to arrive wins. The reward goes
    // to this phone's player or, by message, to the marker's owner, and the bonus is removed in
    // both cases.
    collected_ = true;
    if (ownMarker)
        Collect(engine(), bonusID);
    else
        networking->SendBonusCollected(marker->gameObject());
    RemoveBonus();
}

// Static, so a reward can be applied without a bonus object. Points and combo need the player's
// current ball and change nothing without one.
void BonusBehaviour::Collect(engine::Engine& engine, int32_t bonusID) {
    auto* player = engine.FindObjectOfType<Player>();
    BasketBall* ball = player ? player->currentBall.get() : nullptr;
    switch (bonusID) {
    case BonusSpawner::POINTS_ID:
        engine::Log::Info("POINTS BONUS!");
        if (ball) ball->MakeScore(EXTRA_POINTS_MULTIPLIER);
        break;
    case BonusSpawner::TIME_ID:
        engine::Log::Info("TIME BONUS!");
        if (auto* round = engine.FindObjectOfType<RoundScoring>()) round->AddTime(TIME_BONUS_SECONDS);
        break;
    case BonusSpawner::COMBO_ID:
        engine::Log::Info("COMBO BONUS!");
        if (player && ball) {
            // The streak is set to exactly the threshold, 3 by default, because TryComboActivation
            // ignores smaller counts and plays the start-up sound only on equality.
            player->serialBasketCount = ball->comboTreshold;
            player->ActivateBallCombo();
        }
        break;
    case BonusSpawner::SMOKE_ID:
        engine::Log::Info("SMOKE BONUS!");
        for (Self* self : engine.FindObjectsOfType<Self>()) {
            // Only this phone's own markers are protected, and before the smoke event goes out, so
            // the collector is already covered when it is sent.
            if (!OwnedHere(engine, self->gameObject())) continue;
            engine::Log::Info("Protecting myself from smoke");
            self->ProtectFromSmoke();
        }
        engine::Log::Info("Sending somoke event");
        if (ShotNetworking* networking = RunningShotNetworking(engine))
            networking->SendSmokeBonusEvent();
        else
            engine::Log::Warning("No network session to send the smoke to");
        break;
    default:
        engine::Log::Warning("Bonus of unknown kind " + std::to_string(bonusID) + " collected");
        // Leaves before the animation lookup, so an unknown kind is logged only once, here.
        return;
    }
    if (auto* animations = engine.FindObjectOfType<BonusAnimationsController>())
        animations->PlayBonus(bonusID);
}

} // namespace game
