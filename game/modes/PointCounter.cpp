/*
 * Counts a results text up to its total, one step per frame.
 */
#include "game/modes/PointCounter.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

engine::Task CountUpPoints(engine::Engine& engine, engine::Ref<engine::Text> text, int32_t xp) {
    auto show = [&text](int64_t value) {
        if (auto* t = text.get()) t->text = "+" + std::to_string(value);
    };
    // 64 bits: the last step may pass a very large total.
    int64_t value = 0;
    for (;;) {
        // With xp 500 and a 0.02 s frame the step is 10; with xp 20 the share rounds to 0 and is
        // raised to 1, so the loop still ends.
        const double share = std::round(double(engine.time().deltaTime) * double(xp));
        value += std::max<int64_t>(1, int64_t(share));
        if (value >= xp) {
            show(xp);
            co_return;
        }
        show(value);
        co_await engine::NextFrame{};
    }
}

} // namespace game
