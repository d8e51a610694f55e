#pragma once
// Once per phone (PhoneContext), at its creation: 30 frames per second and the screen's resolution scaled by
// screenShrinkRatio (which stays 1, so the size does not change).
#include "engine/core/Component.h"

namespace game {

class OptimizationManager : public engine::Component {
public:
    static constexpr int TARGET_FRAME_RATE = 30;
    static inline bool isOptimized = false;
    /// Share of the screen's width and height rendered; read by the QR scanner.
    static inline float screenShrinkRatio = 1.0f;

    void Awake() override;
};

} // namespace game
