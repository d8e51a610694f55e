/*
 * Sets the frame rate and scales the screen once. The static isOptimized guards this because a
 * second run would scale the scaled size again: at a ratio of 0.5, 1000 would become 500 and then
 * 250.
 */
#include "game/ar/OptimizationManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {

void OptimizationManager::Awake() {
    if (isOptimized) return;
    engine().mutableTime().targetFrameRate = TARGET_FRAME_RATE;
    engine::Screen& screen = engine().screen();
    screen.width = int(float(screen.width) * screenShrinkRatio);
    screen.height = int(float(screen.height) * screenShrinkRatio);
    screen.fullScreen = true;
    isOptimized = true;
    engine::Log::Info("Optimization complete");
}

} // namespace game
