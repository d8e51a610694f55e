#pragma once
// The scene of the ten-ball frame figure as bench/ShotBench.cpp's BM_FrameWithTenBallsInFlight plays
// it (one lob at the outdoor rim every nine frames, each ball thrown again after ten launches), for the
// program that compares the browser's frame with the desktop's (bench/tenballs).
#include "engine/core/Random.h"
#include "tests/support/ShotFixture.h"

#include <cmath>
#include <vector>

namespace shot_testing {

class TenBallsInFlight {
public:
    static constexpr int BALLS = 10, LAUNCH_GAP = 9;
    static constexpr float FLIGHT_SECONDS = 1.2f;

    TenBallsInFlight() : shot_(ShotOptions{.sceneSize = game::SceneSizes::Outdoor}), balls_(BALLS) {}

    /// Whether the next frame starts with a launch (which the figure leaves out of its time).
    bool LaunchDue() const { return frame_ % LAUNCH_GAP == 0; }
    /// The next ball's lob from a spot in front of the rim, thrown again after ten launches.
    void Launch() {
        constexpr float MAX_BEARING = 60.0f; // degrees either side of the hoop's front
        const float g = -shot_.engine.System<engine::PhysicsWorld>().gravity().y;
        const glm::vec3 rim = shot_.Pass1().transform().position();
        const glm::vec3 front = glm::normalize(glm::vec3(shot_.Front().x, 0, shot_.Front().z));
        auto& ball = balls_[size_t((frame_ / LAUNCH_GAP) % BALLS)];
        if (ball) shot_.engine.Destroy(&ball->gameObject());
        const float bearing = glm::radians(random_.Range(-MAX_BEARING, MAX_BEARING));
        const glm::vec3 away = glm::angleAxis(bearing, glm::vec3(0, 1, 0)) * front;
        const glm::vec3 from = rim + 4.0f * away - glm::vec3(0, 1.5f, 0);
        // A lob that comes down through the rim's entry.
        const glm::vec3 v = (rim - from) / FLIGHT_SECONDS + glm::vec3(0, 0.5f * g * FLIGHT_SECONDS, 0);
        ball = &shot_.SpawnFlyingBall(from, v);
    }
    /// One frame of the game: physics and logic.
    void Step() {
        ++frame_;
        shot_.engine.Step(shot_.engine.fixedFrameTime);
    }
    /// The sum of the balls' coordinates: equal in two runs that computed alike.
    double Checksum() {
        double sum = 0;
        for (auto& b : balls_)
            if (b) {
                const glm::vec3 p = b->transform().position();
                sum += double(p.x) + double(p.y) + double(p.z);
            }
        return sum;
    }

private:
    ShotFixture shot_;
    engine::Random random_{3};
    std::vector<engine::Ref<game::BasketBall>> balls_;
    int frame_ = 0;
};

} // namespace shot_testing
