#pragma once
// The scene of the ten-ball frame figure: ten balls launched towards the rim of the outdoor hoop from
// spots around it, launched again every 50 frames, so that about ten are always flying, touching the rim,
// the net or the floor. Shared by the benchmark and the run that compares the browser with native.
#include "engine/core/Random.h"
#include "tests/support/ShotFixture.h"

#include <cmath>
#include <vector>

namespace shot_testing {

class TenBallsInFlight {
public:
    static constexpr int FRAMES_PER_LAUNCH = 50;

    TenBallsInFlight() : shot_(ShotOptions{.sceneSize = game::SceneSizes::Outdoor}) {}

    /// Whether the next frame starts with a new launch (which the figure leaves out of its time).
    bool LaunchDue() const { return frame_ % FRAMES_PER_LAUNCH == 0; }
    void Launch() {
        constexpr float MAX_BEARING = 60.0f; // degrees either side of the hoop's front
        const float g = -shot_.engine.System<engine::PhysicsWorld>().gravity().y;
        const glm::vec3 rim = shot_.Pass1().transform().position();
        for (auto& b : balls_)
            if (b) shot_.engine.Destroy(&b->gameObject());
        balls_.clear();
        for (int i = 0; i < 10; ++i) {
            const float bearing = glm::radians(random_.Range(-MAX_BEARING, MAX_BEARING));
            const glm::vec3 from =
                rim + 4.0f * glm::vec3(std::sin(bearing), 0, std::cos(bearing)) - glm::vec3(0, 1.5f, 0);
            // A 1.2 s lob through the rim's entry.
            const float t = 1.2f;
            const glm::vec3 v = (rim - from) / t + glm::vec3(0, 0.5f * g * t, 0);
            balls_.push_back(&shot_.SpawnFlyingBall(from, v));
        }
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
