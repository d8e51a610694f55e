#pragma once
// The particles the desktop draws for the engine's particle effects: a burst when an effect starts,
// then a stream by its rates over time and over distance while it plays. World space of the game.
#include "engine/core/Ids.h"
#include "engine/ui/Widgets.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

namespace engine {
class Engine;
}

namespace dribbix::play {

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0;
    float life = 1;
    float size = 0.05f; ///< world units across
    engine::Color color;
    int layer = 0;
};

class ParticleField {
public:
    static constexpr size_t MAX_PARTICLES = 6000;
    static constexpr int BURST = 28;          ///< particles when an effect starts
    static constexpr float LIFE = 0.9f;       ///< seconds
    static constexpr float BASE_SIZE = 0.09f; ///< world units at scale 1
    static constexpr float BASE_SPEED = 1.2f; ///< world units per second at scale 1

    /// Emits for the effects that play and moves every particle on by dt seconds.
    void Update(const engine::Engine& engine, float dt);
    const std::vector<Particle>& particles() const { return particles_; }

private:
    struct Emitter {
        int playCount = 0;
        glm::vec3 lastPosition{0.0f};
        float pendingCount = 0;
        bool alive = false;
    };
    void Emit(const glm::vec3& at, float scale, const engine::Color& color, int layer);
    float Unit(); // 0..1

    std::unordered_map<engine::ObjectId, Emitter> emitters_;
    std::vector<Particle> particles_;
    uint32_t random_ = 12345;
};

} // namespace dribbix::play
