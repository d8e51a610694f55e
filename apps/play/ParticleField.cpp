/*
 * Simulates particles on the CPU for the engine's particle effects. Update compares each effect's
 * play count and position with what it remembered under the effect's id, emits a burst or a stream
 * from the difference, then ages and moves all particles. Emitter records vanish with their
 * effects, but particles already emitted live out their own time.
 */
#include "apps/play/ParticleField.h"

#include "engine/core/Engine.h"
#include "engine/render/Visuals.h"

#include <algorithm>
#include <cmath>

namespace dribbix::play {

// Unsigned overflow wraps, which the generator relies on. The upper 24 bits fit a float exactly,
// so the result can be 0 but stays below 1.
float ParticleField::Unit() {
    random_ = random_ * 1664525u + 1013904223u;
    return float(random_ >> 8) / float(1 << 24);
}

void ParticleField::Emit(const glm::vec3& at, float scale, const engine::Color& color, int layer) {
    // When the field is full, new particles are dropped and the old ones carry on.
    if (particles_.size() >= MAX_PARTICLES) return;
    // A random direction, biased upwards so effects rise out of the rim.
    const float theta = Unit() * 6.2831853f;
    // Ranges from -0.4 to 1. The horizontal part has length 1, so the vector normalised below
    // cannot be zero.
    const float up = Unit() * 1.4f - 0.4f;
    const glm::vec3 dir = glm::normalize(glm::vec3(std::cos(theta), up, std::sin(theta)));
    const float speed = BASE_SPEED * scale * (0.4f + 0.6f * Unit());
    particles_.push_back({.position = at,
                          .velocity = dir * speed,
                          .life = LIFE * (0.6f + 0.4f * Unit()),
                          .size = BASE_SIZE * scale * (0.6f + 0.8f * Unit()),
                          .color = color,
                          .layer = layer});
}

void ParticleField::Update(const engine::Engine& engine, float dt) {
    // Marks all records as gone; the loop below revives those whose effect is still found, and the
    // rest are erased after it.
    for (auto& [id, e] : emitters_)
        e.alive = false;
    for (engine::ParticleSystem* ps : engine.FindObjectsOfType<engine::ParticleSystem>()) {
        const glm::vec3 at = ps->transform().position();
        const glm::vec3 lossy = ps->transform().lossyScale();
        const float scale = std::max({std::abs(lossy.x), std::abs(lossy.y), std::abs(lossy.z), 1e-3f});
        auto [it, firstSeen] = emitters_.try_emplace(ps->id());
        Emitter& e = it->second;
        if (firstSeen) {
            // Plays that ended before the effect was first seen are history, not a burst to show now.
            e.playCount = ps->isPlaying() ? ps->playCount() - 1 : ps->playCount();
            e.lastPosition = at;
        }
        e.alive = true;
        const int layer = ps->gameObject().layer;
        // Several plays since the last update still give a single burst.
        if (ps->playCount() > e.playCount) {
            for (int i = 0; i < BURST; ++i)
                Emit(at, scale, ps->startColor, layer);
            e.playCount = ps->playCount();
        }
        if (ps->isPlaying()) {
            // Fractions carry over between frames: 10 a second at 0.016 seconds adds 0.16, so the
            // seventh frame reaches 1.12, emits one and keeps 0.12.
            e.pendingCount += std::max(0.0f, ps->rateOverTime) * dt +
                              std::max(0.0f, ps->rateOverDistance) * glm::length(at - e.lastPosition);
            while (e.pendingCount >= 1) {
                Emit(at, scale, ps->startColor, layer);
                e.pendingCount -= 1;
            }
        } else {
            e.pendingCount = 0;
        }
        // Also kept up to date while stopped, so a move made then does not release a trail on the
        // next play.
        e.lastPosition = at;
    }
    std::erase_if(emitters_, [](const auto& entry) { return !entry.second.alive; });

    for (Particle& p : particles_) {
        p.age += dt;
        // Exponential damping slows particles equally over a second whatever the frame rate.
        p.velocity *= std::exp(-1.5f * dt);
        p.velocity.y -= 0.6f * p.size / BASE_SIZE * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

} // namespace dribbix::play
