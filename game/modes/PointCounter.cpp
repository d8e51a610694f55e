/*
 * Turns a point total into a text that climbs by one step per frame, looking the unit's name up
 * for each text.
 */
#include "game/modes/PointCounter.h"

#include "engine/core/Engine.h"
#include "game/services/TextLocalizer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {
namespace {

constexpr const char* XP_UNIT_KEY = "xp_unit";

} // namespace

std::string GainedXpText(engine::Engine& engine, int64_t value) {
    return "+" + std::to_string(value) + " " + LocalizedText(engine, XP_UNIT_KEY);
}

engine::Task CountUpPoints(engine::Engine& engine, engine::Ref<engine::Text> text, int32_t xp) {
    auto show = [&engine, &text](int64_t value) {
        if (auto* t = text.get()) t->text = GainedXpText(engine, value);
    };
    // 64 bits: the last step may pass a very large total.
    int64_t value = 0;
    for (;;) {
        const double share = std::round(double(engine.time().deltaTime) * double(xp));
        // With xp 100 and a 0.016 s frame the share is round(1.6) = 2; the floor of 1 keeps small
        // totals moving, so the loop ends.
        value += std::max<int64_t>(1, int64_t(share));
        // An xp of 0 is passed by the first step and shown at once.
        if (value >= xp) {
            show(xp);
            co_return;
        }
        show(value);
        co_await engine::NextFrame{};
    }
}

} // namespace game
