/*
 * Checks that the regulator divides a particle system's rateOverDistance by the scene size in its
 * first frame and then leaves it alone. Each row sets the static scene size, builds a fresh Engine
 * and steps it once.
 */
#include "game/ui/ParticleRateOverDistanceRegulator.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/GameStateTracker.h"
#include "game/core/SceneSizes.h"

#include <gtest/gtest.h>

using namespace game;

using namespace engine;
using game::ParticleRateOverDistanceRegulator;

TEST(ParticleRateOverDistanceRegulator, DividesTheRateBySceneSizeOnceAtStart) {
    struct Case {
        float sceneSize;
        float expectedRate;
        int warnings;
    };
    // The base rate is 6, so 50 stands for a table size of 0.12 and 12 for a floor size of 0.5.
    const Case cases[] = {
        {SceneSizes::Table, 50.0f, 0},
        {SceneSizes::Floor, 12.0f, 0},
        {SceneSizes::Outdoor, 6.0f / 0.9f, 0},
        {0.0f, 6.0f, 1}, // no scale to divide by: left as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sceneSize);
        GameStateTracker::sceneSize = c.sceneSize;
        Engine e;
        ParticleSystem* particles = nullptr;
        e.Build([&] {
            auto& trail = e.CreateObject("BallTrail");
            particles = &trail.AddComponent<ParticleSystem>();
            particles->rateOverDistance = 6;
            trail.AddComponent<ParticleRateOverDistanceRegulator>();
        });
        // Opened before the first step, since the warning is logged during it.
        LogCapture log;
        e.Step(0.02f);
        EXPECT_NEAR(particles->rateOverDistance, c.expectedRate, 1e-3f);
        EXPECT_EQ(log.Count("Particle rate"), c.warnings);

        // A later size change, or the object going off and on, leaves the rate alone.
        GameStateTracker::sceneSize = SceneSizes::Table;
        // The size is now Table, so a second division would show in every row: 12 would become
        // 100.
        particles->gameObject().SetActive(false);
        particles->gameObject().SetActive(true);
        e.Run(0.5);
        EXPECT_NEAR(particles->rateOverDistance, c.expectedRate, 1e-3f);
    }
    GameStateTracker::Reset();
}
