/*
 * Drives the wind from a timer that counts up from the last change: a new hoop gets a direction at
 * once, a zero vector goes out at 35 s and the next direction at 40 s. The flags make sure that
 * the first report and each lull go out once, not every frame.
 */
#include "game/shot/WindGenerator.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/GameStateTracker.h"
#include "game/hoop/HoopBehaviour.h"

#include <cstdio>
#include <string>

namespace game {

namespace {

std::string VectorText(const glm::vec3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", double(v.x), double(v.y), double(v.z));
    return text;
}

} // namespace

void WindGenerator::Update() {
    auto* holder = engine().FindObjectOfType<HoopBehaviour>();
    // Leaving here also stops the timer, so time without a hoop does not count towards a period.
    if (!holder || GameStateTracker::gameMode == GameMode::Client) return;

    if (!initialWindReported || holder != reportedTo_.get()) {
        holder->ReportWindDirection(GenerateWindDirection());
        initialWindReported = true;
        reportedTo_ = holder;
        timeFromLastWindChange = 0.0f;
        windPauseReported = false;
    }

    timeFromLastWindChange += engine().time().deltaTime;
    // The full period is tested before the lull, so one long frame from 34 s to 41 s brings a new
    // direction and skips the lull.
    if (timeFromLastWindChange >= WIND_REFRESH_TIME) {
        const glm::vec3 direction = GenerateWindDirection();
        holder->ReportWindDirection(direction);
        engine::Log::Info("Changing wind direction: " + VectorText(direction));
        timeFromLastWindChange = 0.0f;
        windPauseReported = false;
    } else if (timeFromLastWindChange >= WIND_REFRESH_BUFFER && !windPauseReported) {
        holder->ReportWindDirection(glm::vec3(0.0f));
        engine::Log::Info("Pausing wind.");
        windPauseReported = true;
    }
}

glm::vec3 WindGenerator::GenerateWindDirection() {
    engine::Random& random = engine().random();
    const float a = random.Range(0.5f, 1.0f);
    const float b = random.Range(0.5f, 1.0f);
    const float r = random.Range(0.0f, 1.0f);
    // The third draw picks one of four sign pairs, a quarter of the range each: a = 0.6, b = 0.9
    // and r = 0.3 give (-0.6, 0, 0.9).
    if (r >= 0.75f) return {a, 0.0f, b};
    if (r >= 0.5f) return {a, 0.0f, -b};
    if (r >= 0.25f) return {-a, 0.0f, b};
    return {-a, 0.0f, -b};
}

} // namespace game
