#include "game/shot/BasketBall.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/core/GameStateTracker.h"
#include "game/hoop/Hoop.h"
#include "game/hoop/HoopBehaviour.h"
#include "game/hoop/HoopScoreEffectsController.h"
#include "game/shot/Player.h"
#include "game/shot/RoundScoring.h"
#include "game/shot/ShotNetworking.h"

#include <array>
#include <string>

namespace game {

namespace {

// Combo points multiplier by the combo stat: the first row whose threshold the stat reaches.
struct ComboStep {
    float comboAtLeast;
    float multiplier;
};
constexpr std::array<ComboStep, 9> COMBO_STEPS{{{0.9f, 2.0f},
                                                {0.8f, 1.9f},
                                                {0.7f, 1.8f},
                                                {0.6f, 1.7f},
                                                {0.5f, 1.6f},
                                                {0.4f, 1.5f},
                                                {0.3f, 1.4f},
                                                {0.2f, 1.3f},
                                                {0.04f, 1.2f}}};

// Contact sound loudness per unit of relative speed, by what the ball hit.
constexpr float FLOOR_SOUND_FACTOR = 0.03f;
constexpr float BACKBOARD_SOUND_FACTOR = 0.1f;
constexpr float RIM_SOUND_FACTOR = 0.2f;
constexpr float MAST_SOUND_FACTOR = 0.3f;
constexpr float CATCH_SOUND_VOLUME = 0.5f;

} // namespace

void BasketBall::Awake() {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void BasketBall::Start() {
    sceneSize = GameStateTracker::sceneSize;
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetBounciness(1.0f - bouncing);
    TakeHoop();
}

void BasketBall::TakeHoop() {
    // The net and the flag react to the newest ball only.
    auto* sphere = GetComponent<engine::SphereCollider>();
    for (engine::Cloth* cloth : engine().FindObjectsOfType<engine::Cloth>())
        cloth->sphereColliders = {engine::ClothSphereCollider{sphere}};
    hoop = engine().FindObjectOfType<Hoop>();
    hoopBehaviour = hoop ? hoop->GetComponent<HoopBehaviour>() : nullptr;
    if (!hoopBehaviour) hoopBehaviour = engine().FindObjectOfType<HoopBehaviour>();
}

void BasketBall::Update() {
    // The hoop this ball knew was replaced (the next level, a replay) while it was held: the new one
    // counts, as for a ball handed out after the change.
    if (!hoop && !isThrown) TakeHoop();
    if (!isThrown) return;
    windForce = hoop ? hoop->windForce : 0.0f;
    windDirection = hoopBehaviour ? hoopBehaviour->windDirection : glm::vec3(0.0f);
    if (!(stability > 0.0f)) return; // a broken stat must not push the ball to infinity
    const float ratio = windForce / stability;
    if (2.0f * ratio > 0.0f)
        if (auto* body = GetComponent<engine::Rigidbody>())
            body->AddForce(2.0f * ratio * sceneSize * sceneSize * windDirection);
}

void BasketBall::OnTriggerEnter(engine::Collider& other) {
    const std::string& volume = other.gameObject().name();
    if (volume == Hoop::PASS1) didEnterPass1 = true;
    if (volume == Hoop::PASS2) {
        // Only a ball that came down through the upper volume first scores, and only once.
        if (didEnterPass1 && !didEnterPass2) {
            PlayScoreEffect();
            if (OwnsBall()) MakeScore(1.0f);
        }
        didEnterPass2 = true;
    }
}

void BasketBall::PlayScoreEffect() {
    HoopScoreEffectsController* effects =
        hoop ? hoop->gameObject().GetComponentInChildren<HoopScoreEffectsController>() : nullptr;
    if (!effects) effects = engine().FindObjectOfType<HoopScoreEffectsController>();
    if (!effects) {
        engine::Log::Warning("A basket on a hoop without score effects");
        return;
    }
    if (isComboActive) {
        effects->PlayHoopComboScoreEffects(ballType);
        return;
    }
    ShotNetworking* networking =
        IsMultiplayer(GameStateTracker::gameMode) ? RunningShotNetworking(engine()) : nullptr;
    if (auto owner = networking ? networking->BallOwnerId(gameObject()) : std::nullopt)
        effects->PlayHoopStandartScoreEffects(*owner);
    else
        effects->PlayHoopStandartScoreEffects();
}

bool BasketBall::OwnsBall() const {
    if (!IsMultiplayer(GameStateTracker::gameMode)) return true;
    // Without a session the ball is a plain local object: this phone's own.
    ShotNetworking* networking = RunningShotNetworking(engine());
    return !networking || networking->IsOwner(gameObject());
}

void BasketBall::MakeScore(float extra) {
    Player* player = engine().FindObjectOfType<Player>();
    if (!player) {
        engine::Log::Warning("A basket without a thrower in the scene scores nothing");
        return;
    }
    if (player->isPaused) return;
    didTouchFloor = true; // the landing after a basket keeps the streak and the free-style score
    player->serialBasketCount += 1;
    const float unit = hoop ? hoop->hoopScoreUnit : 1.0f;
    const float multiplier = score * (GetComboScoreMultiplier() * BALL_SCORE_UNIT * extra) / sceneSize * unit;

    switch (GameStateTracker::gameMode) {
    case GameMode::Adventure:
    case GameMode::FreeStyle:
        if (auto* round = engine().FindObjectOfType<RoundScoring>())
            round->IncrementScore(multiplier);
        else
            engine::Log::Warning("A single-player basket without its round controller");
        break;
    case GameMode::Server:
    case GameMode::Client:
        if (ShotNetworking* networking = RunningShotNetworking(engine()))
            networking->IncrementScore(multiplier);
        else
            engine::Log::Warning("A multiplayer basket without a network session");
        break;
    }
    didMakeScore = true;
}

float BasketBall::GetComboScoreMultiplier() const {
    if (!isComboActive) return 1.0f;
    for (const ComboStep& step : COMBO_STEPS)
        if (combo >= step.comboAtLeast) return step.multiplier;
    return 1.0f;
}

void BasketBall::TryComboActivation(int32_t serialBasketCount) {
    if (serialBasketCount < comboTreshold) return;
    if (serialBasketCount == comboTreshold && startUpSound && audioSource)
        audioSource->PlayOneShot(startUpSound);
    if (normalComboParticle) normalComboParticle->Play();
    isComboActive = true;
}

void BasketBall::EndCombo() {
    if (!isComboActive) return;
    isComboActive = false;
    if (normalComboParticle) normalComboParticle->Stop();
}

void BasketBall::BallHasThrown() {
    isThrown = true;
    if (isComboActive && inTheAirSound && audioSource) audioSource->PlayOneShot(inTheAirSound);
}

void BasketBall::PlayRandomCatchSound() {
    if (ballCatchSounds.empty() || !audioSource) return;
    const int pick = engine().random().Range(0, int(ballCatchSounds.size()));
    audioSource->clip = ballCatchSounds[size_t(pick)];
    audioSource->SetVolume(CATCH_SOUND_VOLUME);
    audioSource->Play();
}

void BasketBall::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject) return;
    const std::string& other = collision.gameObject->name();
    const float speed = glm::length(collision.relativeVelocity);

    if (other == Hoop::FLOOR) {
        PlayContactSound(floorTouchSound, speed, FLOOR_SOUND_FACTOR);
        if (didTouchFloor) return;
        didTouchFloor = true;
        // Another player's miss is not this player's: only the thrower's streak ends.
        if (!OwnsBall()) return;
        // A miss: the streak ends, and in Free Style the run is wiped.
        if (!IsMultiplayer(GameStateTracker::gameMode) && !didMakeScore) {
            if (auto* round = engine().FindObjectOfType<RoundScoring>()) round->BallMissed();
        }
        if (auto* player = engine().FindObjectOfType<Player>()) player->serialBasketCount = 0;
    } else if (other == Hoop::BACKBOARD) {
        PlayContactSound(backboardTouchSound, speed, BACKBOARD_SOUND_FACTOR);
    } else if (other == Hoop::RIM) {
        // The catch sound is still playing: the rim stays quiet.
        if (rimTouchSound.empty() || (audioSource && audioSource->isPlaying())) return;
        const int pick = engine().random().Range(0, int(rimTouchSound.size()));
        PlayContactSound(rimTouchSound[size_t(pick)], speed, RIM_SOUND_FACTOR);
    } else if (other == Hoop::MAST) {
        PlayContactSound(mastTouchSound, speed, MAST_SOUND_FACTOR);
    }
}

void BasketBall::PlayContactSound(const engine::ClipRef& clip, float relativeSpeed, float factor) {
    if (!clip || !audioSource) return;
    audioSource->PlayOneShot(clip, relativeSpeed * factor * SOUND_FACTOR / sceneSize);
}

} // namespace game
