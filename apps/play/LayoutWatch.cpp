#include "apps/play/LayoutWatch.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/Widgets.h"

#include <cstdio>

namespace dribbix::play {

void LayoutWatch::AfterFrame() {
    // What is shown, where, and what the shown texts say.
    std::vector<std::string> shown;
    for (const engine::UiElement& e : engine::CollectUiElements(engine_)) {
        const auto* text = e.object->GetComponent<engine::Text>();
        char box[64];
        std::snprintf(box, sizeof box, " %.0f %.0f %.0f %.0f ", e.rect.x, e.rect.y, e.rect.width,
                      e.rect.height);
        shown.push_back(std::to_string(e.object->id()) + box + (text ? text->text : std::string()));
    }
    if (shown != lastShown_) {
        lastShown_ = std::move(shown);
        changed_ = true;
        return;
    }
    // The screen is looked at once it has held still for a frame: widgets in the middle of a move (rows
    // of a scoreboard changing places) pass each other on their way.
    if (!changed_) return;
    changed_ = false;
    for (std::string& problem : check_.Check(engine_))
        if (seen_.insert(problem).second) problems_.push_back(std::move(problem));
}

} // namespace dribbix::play
