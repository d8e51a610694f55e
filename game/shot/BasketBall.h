#pragma once
// The component on every ball: its stats, the basket detection by the order in which it passes the
// rim's two trigger volumes, the points multiplier handed to the round, the combo streak, the wind push
// and the contact sounds.
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Visuals.h"
#include "game/core/BallType.h"
#include "game/services/CustomEvents.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace game {

class Hoop;
class HoopBehaviour;

class BasketBall : public engine::Component {
public:
    static constexpr float BALL_SCORE_UNIT = 3.0f;
    static constexpr float BALL_MAX_SCORE_MULTIPLIER = 5.0f;

    BallType ballType = BallType::Classic;
    std::string ballName;      ///< shown by the ball selection
    int32_t id = 0;            ///< identifies the ball in the ball selection
    float score = 1.0f;        ///< points stat, 0..BALL_MAX_SCORE_MULTIPLIER
    float accuracy = 0.0f;     ///< 0..1, widens the throw assistance window
    float stability = 1.0f;    ///< > 0, divides the wind force
    float bouncing = 0.0f;     ///< 0..1; the collider's bounciness is 1 - bouncing
    float combo = 0.0f;        ///< 0..1, selects the combo points multiplier
    int32_t comboTreshold = 3; ///< baskets in a row before a ball becomes a combo ball, >= 1

    engine::Ref<engine::ParticleSystem> normalComboParticle;
    engine::ClipRef startUpSound, inTheAirSound, floorTouchSound, backboardTouchSound, mastTouchSound;
    std::vector<engine::ClipRef> rimTouchSound, ballCatchSounds;
    float SOUND_FACTOR = 1.0f;
    /// The ball's own source; taken when created unless the template set one.
    engine::Ref<engine::AudioSource> audioSource;

    bool didTouchFloor = false, didEnterPass1 = false, didEnterPass2 = false, didMakeScore = false;
    bool isThrown = false;
    bool isComboActive = false;
    float sceneSize = 1.0f;        ///< the scene size when the ball started
    float windForce = 0.0f;        ///< the hoop's, copied every frame once thrown
    glm::vec3 windDirection{0.0f}; ///< the wind holder's, copied every frame once thrown
    engine::Ref<Hoop> hoop;
    engine::Ref<HoopBehaviour> hoopBehaviour;
    BallPlayCustomEvents ballPlayCustomEvent = BallPlayCustomEvents::BALL_CLASSIC_PLAYED;

    /// Makes this a combo ball once serialBasketCount reaches comboTreshold; the start-up sound marks
    /// the first combo ball of a streak.
    void TryComboActivation(int32_t serialBasketCount);
    /// Back to a plain ball (a new round began while it was a combo ball).
    void EndCombo();
    /// The thrower launched the ball.
    void BallHasThrown();
    /// One of the catch sounds, at half volume, when the ball is handed out.
    void PlayRandomCatchSound();
    /// Turns a basket (extra 1) or a points bonus (extra = its multiplier) into a points multiplier for
    /// the round of the current mode.
    void MakeScore(float extra);
    /// 1 for a ball that is not a combo ball; otherwise 1.0 to 2.0 by the combo stat.
    float GetComboScoreMultiplier() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    /// Binds the ball to the scene's hoop, its wind holder and its net.
    void TakeHoop();
    void PlayScoreEffect();
    bool OwnsBall() const;
    void PlayContactSound(const engine::ClipRef& clip, float relativeSpeed, float factor);
};

} // namespace game
