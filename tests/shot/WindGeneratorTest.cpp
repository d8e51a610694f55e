// The wind's 40-second periods with their 5-second lull, and what it draws.
#include "game/shot/WindGenerator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/GameStateTracker.h"
#include "game/hoop/HoopBehaviour.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

using namespace game;

namespace {

// A generator with an optional hoop to blow on. The engine must be declared first, because the
// generator's initialiser creates its object in it. The mode is set only in the constructor's
// body, so no frame may run earlier. Frames of 0.1 s set how finely the tests can place a moment,
// and the destructor resets the static game state for the next test.
struct WindScene {
    engine::Engine engine;
    HoopBehaviour* holder = nullptr;
    WindGenerator& generator = engine.CreateObject("WindGenerator").AddComponent<WindGenerator>();

    explicit WindScene(GameMode mode, bool withHolder = true) {
        GameStateTracker::gameMode = mode;
        engine.fixedFrameTime = 0.1f;
        if (withHolder) holder = &engine.CreateObject("hoop").AddComponent<HoopBehaviour>();
    }
    ~WindScene() { GameStateTracker::Reset(); }
    glm::vec3 Wind() const { return holder ? holder->windDirection : glm::vec3(0.0f); }
};

} // namespace

// Checks just before and just after each edge of the period, leaving at least a frame of slack for
// rounding. Counting the log lines shows that each change is reported once and not on every frame.
TEST(Wind, BlowsThirtyFiveSecondsThenLullsFiveAndTurns) {
    engine::LogCapture log;
    WindScene scene(GameMode::Adventure);
    scene.engine.Run(0.1);
    const glm::vec3 first = scene.Wind();
    EXPECT_NE(first, glm::vec3(0.0f));
    scene.engine.Run(34.7); // 34.8 s after the first report
    EXPECT_EQ(scene.Wind(), first);
    EXPECT_FALSE(log.Contains("Pausing wind."));
    scene.engine.Run(0.3); // 35.1 s
    EXPECT_EQ(scene.Wind(), glm::vec3(0.0f));
    EXPECT_EQ(log.Count("Pausing wind."), 1);
    scene.engine.Run(4.8); // 39.9 s: still the lull, reported once
    EXPECT_EQ(scene.Wind(), glm::vec3(0.0f));
    EXPECT_EQ(log.Count("Pausing wind."), 1);
    scene.engine.Run(0.2); // 40.1 s
    EXPECT_NE(scene.Wind(), glm::vec3(0.0f));
    EXPECT_EQ(log.Count("Changing wind direction: ("), 1);
    // This ends at about 80.3 s, past the second lull at 75 s and the second turn at 80 s.
    scene.engine.Run(40.2); // the next period runs the same way
    EXPECT_EQ(log.Count("Pausing wind."), 2);
    EXPECT_EQ(log.Count("Changing wind direction: ("), 2);
}

TEST(Wind, AHoopThatReplacesTheLastOneGetsItsWindAtOnce) {
    // The next level's hoop replaces the old one while the generator runs on, at any time of a period.
    for (double changeAt : {10.0, 36.0}) {
        SCOPED_TRACE(changeAt);
        WindScene scene(GameMode::Adventure);
        scene.engine.Run(changeAt);
        scene.engine.DestroyNow(&scene.holder->gameObject());
        scene.holder = &scene.engine.CreateObject("hoop").AddComponent<HoopBehaviour>();
        scene.engine.Run(0.1);
        EXPECT_NE(scene.Wind(), glm::vec3(0.0f));
        // A fresh period: the wind holds for its 35 s.
        const glm::vec3 wind = scene.Wind();
        scene.engine.Run(34.7);
        EXPECT_EQ(scene.Wind(), wind);
    }
}

TEST(Wind, AClientOrASceneWithoutAHoopHasNoWindOfItsOwn) {
    for (const auto& [mode, holder] :
         {std::pair{GameMode::Client, true}, std::pair{GameMode::Adventure, false}}) {
        SCOPED_TRACE(int(mode));
        WindScene scene(mode, holder);
        // Longer than a whole period, so neither the first report nor a later turn can have set a
        // wind.
        scene.engine.Run(45.0);
        EXPECT_EQ(scene.Wind(), glm::vec3(0.0f));
        EXPECT_FALSE(scene.generator.initialWindReported);
    }
}

TEST(Wind, ADirectionIsHorizontalNeverAlongAnAxisAndBlowsEveryWay) {
    WindScene scene(GameMode::Adventure);
    std::set<std::pair<bool, bool>> quadrants;
    // With equally likely quadrants, 400 draws miss one with a chance of about 4 × 0.75^400, which
    // is practically nil. The vector is not of unit length: it ranges from 0.71 to 1.41.
    for (int i = 0; i < 400; ++i) {
        const glm::vec3 d = scene.generator.GenerateWindDirection();
        EXPECT_EQ(d.y, 0.0f);
        EXPECT_GE(std::fabs(d.x), 0.5f);
        EXPECT_LE(std::fabs(d.x), 1.0f);
        EXPECT_GE(std::fabs(d.z), 0.5f);
        EXPECT_LE(std::fabs(d.z), 1.0f);
        quadrants.insert({d.x > 0, d.z > 0});
    }
    EXPECT_EQ(quadrants.size(), 4u);
}
