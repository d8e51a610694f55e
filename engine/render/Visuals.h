#pragma once
// What the front end draws for an object: a simple lit shape with a colour. Game templates use these
// so the desktop can draw hoops, balls and bonuses without meshes.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {

enum class ShapeKind { Box, Sphere, Cylinder, Capsule, Torus, Quad };

class ShapeRenderer : public Component {
public:
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 size{
        1.0f}; ///< local extents (sphere: diameter in x; torus: x = ring diameter, y = tube diameter)
    Color color = Color::White();
    bool visible = true;
};

/// Particle effect model: the game plays and stops it and sets its colour and rates; the front end
/// draws bursts while it plays. Like an audio source, it stops when disabled and a play-on-awake
/// effect starts again when enabled.
class ParticleSystem : public Component {
public:
    Color startColor = Color::White();
    float rateOverDistance = 0.0f; ///< particles per metre moved
    float rateOverTime = 10.0f;    ///< particles per second
    float duration = 1.0f;         ///< seconds of one play
    bool loop = false;
    bool playOnAwake = false;

    /// Starts a play from now; ignored while inactive.
    void Play();
    void Stop();
    /// Started, not stopped, and within its duration unless looping.
    bool isPlaying() const;
    /// Plays started so far.
    int playCount() const { return playCount_; }
    /// Game time of the last play, seconds; -1 before the first.
    double lastPlayTime() const { return lastPlay_; }
    void OnEnable() override;
    void OnDisable() override;

private:
    bool playing_ = false;
    int playCount_ = 0;
    double lastPlay_ = -1;
};

} // namespace engine
