#include "game/scenes/BallTemplates.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Visuals.h"
#include "game/multiplayer/BallBehaviour.h"
#include "game/shot/BasketBall.h"
#include "game/ui/ParticleRateOverDistanceRegulator.h"

#include <array>
#include <string>

namespace game {

namespace {

// What sets one kind of ball apart. A high score stat pays more per basket; accuracy widens the throw
// assistance; stability resists the wind; bouncing damps the bounce; combo raises the combo multiplier
// and the threshold says how long a streak must be before it pays.
struct BallDescription {
    BallType type;
    const char* templateName; // also the name the networking layer knows the ball by
    const char* displayName;
    const char* soundPrefix;
    float score, accuracy, stability, bouncing, combo;
    int comboTreshold;
    BallPlayCustomEvents playEvent;
    engine::Color color, comboColor;
};

constexpr std::array<BallDescription, 6> BALLS{{
    // An all-rounder: fair points, fair help, an ordinary bounce.
    {BallType::Classic,
     "Classic",
     "Classic",
     "classic",
     2.0f,
     0.5f,
     1.0f,
     0.5f,
     0.3f,
     3,
     BallPlayCustomEvents::BALL_CLASSIC_PLAYED,
     {0.93f, 0.45f, 0.13f, 1},
     {1.0f, 0.8f, 0.3f, 1}},
    // Forgiving: wide assistance and a soft landing, few points.
    {BallType::Creamy,
     "Creamy",
     "Creamy",
     "creamy",
     1.5f,
     0.8f,
     0.8f,
     0.75f,
     0.45f,
     3,
     BallPlayCustomEvents::BALL_SPLASH_PLAYED,
     {0.98f, 0.9f, 0.76f, 1},
     {1.0f, 0.6f, 0.8f, 1}},
    // Slippery and lively: bounces high, holds its line in the wind.
    {BallType::Ice,
     "Ice",
     "Ice",
     "icy",
     2.5f,
     0.35f,
     1.6f,
     0.25f,
     0.25f,
     4,
     BallPlayCustomEvents::BALL_ICE_PLAYED,
     {0.62f, 0.86f, 1.0f, 1},
     {0.85f, 0.95f, 1.0f, 1}},
    // Light and wind-blown, but a strong streak ball.
    {BallType::Toxic,
     "Toxic",
     "Toxic",
     "poison",
     3.0f,
     0.4f,
     0.6f,
     0.6f,
     0.65f,
     4,
     BallPlayCustomEvents::BALL_TOXIC_PLAYED,
     {0.45f, 0.9f, 0.2f, 1},
     {0.7f, 1.0f, 0.1f, 1}},
    // Heavy: big points, barely moved by the wind, dead on the bounce, little help.
    {BallType::Mighty,
     "Mighty",
     "Mighty",
     "mighty",
     4.0f,
     0.25f,
     2.5f,
     0.85f,
     0.2f,
     5,
     BallPlayCustomEvents::BALL_MIGHTY_PLAYED,
     {0.55f, 0.3f, 0.8f, 1},
     {0.8f, 0.6f, 1.0f, 1}},
    // All or nothing: the most points and the best combo from the shortest streak, the least help.
    {BallType::Fury,
     "Fury",
     "Fury",
     "fury",
     5.0f,
     0.15f,
     1.2f,
     0.4f,
     0.9f,
     2,
     BallPlayCustomEvents::BALL_FURY_PLAYED,
     {0.9f, 0.12f, 0.1f, 1},
     {1.0f, 0.5f, 0.0f, 1}},
}};

constexpr float CATCH_SOUND_LENGTH = 0.5f;
constexpr float CONTACT_SOUND_LENGTH = 0.3f;
constexpr float COMBO_SOUND_LENGTH = 1.0f;
constexpr int RIM_SOUNDS = 3;
constexpr int CATCH_SOUNDS = 2;
constexpr float COMBO_PARTICLE_RATE = 40.0f;
// The combo ball's trail, per metre flown at full scene size; the regulator keeps it as dense on a
// smaller hoop.
constexpr float COMBO_TRAIL_RATE = 6.0f;

void BuildBall(engine::GameObject& root, const BallDescription& d) {
    auto& sphere = root.AddComponent<engine::SphereCollider>();
    sphere.radius = BALL_DIAMETER / 2;
    auto& shape = root.AddComponent<engine::ShapeRenderer>();
    shape.kind = engine::ShapeKind::Sphere;
    shape.size = glm::vec3(BALL_DIAMETER);
    shape.color = d.color;
    root.AddComponent<engine::AudioSource>();

    auto& ball = root.AddComponent<BasketBall>();
    root.AddComponent<BallBehaviour>(); // its networked side, when thrown in a session
    ball.ballType = d.type;
    ball.ballName = d.displayName;
    ball.id = int32_t(d.type);
    ball.score = d.score;
    ball.accuracy = d.accuracy;
    ball.stability = d.stability;
    ball.bouncing = d.bouncing;
    ball.combo = d.combo;
    ball.comboTreshold = d.comboTreshold;
    ball.ballPlayCustomEvent = d.playEvent;

    const std::string kind = d.soundPrefix;
    ball.startUpSound = engine::MakeClip(kind + "_combo_start", COMBO_SOUND_LENGTH);
    ball.inTheAirSound = engine::MakeClip(kind + "_combo_air", COMBO_SOUND_LENGTH);
    ball.floorTouchSound = engine::MakeClip("ball_floor", CONTACT_SOUND_LENGTH);
    ball.backboardTouchSound = engine::MakeClip("ball_backboard", CONTACT_SOUND_LENGTH);
    ball.mastTouchSound = engine::MakeClip("ball_mast", CONTACT_SOUND_LENGTH);
    for (int i = 1; i <= RIM_SOUNDS; ++i)
        ball.rimTouchSound.push_back(engine::MakeClip("ball_rim_" + std::to_string(i), CONTACT_SOUND_LENGTH));
    for (int i = 1; i <= CATCH_SOUNDS; ++i)
        ball.ballCatchSounds.push_back(
            engine::MakeClip("ball_catch_" + std::to_string(i), CATCH_SOUND_LENGTH));

    // The glow and trail of a combo ball, started by its combo activation.
    auto& glow = root.engine().CreateObject(kind + "ComboParticle", &root);
    auto& particles = glow.AddComponent<engine::ParticleSystem>();
    particles.startColor = d.comboColor;
    particles.rateOverTime = COMBO_PARTICLE_RATE;
    particles.rateOverDistance = COMBO_TRAIL_RATE;
    particles.loop = true;
    glow.AddComponent<ParticleRateOverDistanceRegulator>();
    ball.normalComboParticle = &particles;
}

} // namespace

engine::Template BallTemplate(BallType type) {
    for (const BallDescription& d : BALLS)
        if (d.type == type) return {d.templateName, [&d](engine::GameObject& root) { BuildBall(root, d); }};
    return {};
}

std::vector<engine::Template> AllBallTemplates() {
    std::vector<engine::Template> all;
    for (const BallDescription& d : BALLS)
        all.push_back(BallTemplate(d.type));
    return all;
}

} // namespace game
