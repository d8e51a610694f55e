/*
 * Builds the slots once, at Start, by copying the template under this object and lowering each
 * copy by a multiple of the measured row height. Without a box on the template that height is 0
 * and the copies are not moved.
 */
#include "game/multiplayer/ScoreBoardOrderAnimator.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Widgets.h"
#include "game/multiplayer/CharacterObjectRegistry.h"

namespace game {

void ScoreBoardOrderAnimator::Start() {
    if (!rowTemplate) {
        engine::Log::Warning("The scoreboard's slots have no row template");
        return;
    }
    // The three fixed slots: the first is also what the row height is read from.
    engine::GameObject& first = Slot(0.0f);
    const auto* box = first.GetComponent<engine::RectBox>();
    const float h = box ? box->offsetMax.y - box->offsetMin.y : 0.0f;
    // The order matters to users of rows: entry 0 is the second line, entry 1 the third and entry
    // 2 the top.
    for (const float down : {h, 2 * h, 0.0f})
        rows.emplace_back(&Slot(down));
    // This copy served only for measuring and is not in rows.
    engine().Destroy(&first);
    const size_t players = CharacterObjectRegistry::AllPlayersDictionary().size();
    // Player slots count from the top again, so with two players entries 3 and 4 lie at 0 and h,
    // over fixed slots.
    for (size_t c = 0; c < players; ++c)
        rows.emplace_back(&Slot(float(c) * h));
}

engine::GameObject& ScoreBoardOrderAnimator::Slot(float down) {
    engine::GameObject& slot =
        engine().Instantiate(rowTemplate, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &gameObject());
    if (auto* box = slot.GetComponent<engine::RectBox>()) {
        box->offsetMin.y -= down;
        box->offsetMax.y -= down;
    }
    return slot;
}

} // namespace game
