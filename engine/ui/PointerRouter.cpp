/*
 * Turns one pointer's events into a single captured gesture: Press picks the target by hit test,
 * and Drag and Release keep addressing that object even after the pointer has left its box. Each
 * step queues the touch into Input before any widget callback runs. Boxes are collected afresh
 * when needed, so a widget that moved between events is measured where it is now. down_ guards the
 * order: a move or an end without a press does nothing.
 */
#include "engine/ui/PointerRouter.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/Widgets.h"

#include <algorithm>

namespace engine {

void PointerRouter::Pointer(engine::TouchPhase phase, glm::vec2 point) {
    switch (phase) {
    case engine::TouchPhase::Began:
        // A press while already down (a lost release) ends the old touch first.
        if (down_) Release(lastPoint_);
        Press(point);
        break;
    case engine::TouchPhase::Moved:
        if (down_) Drag(point);
        break;
    case engine::TouchPhase::Ended:
        if (down_) Release(point);
        break;
    default:
        break;
    }
}

void PointerRouter::Cancel() {
    if (down_) Release(lastPoint_);
}

void PointerRouter::Press(glm::vec2 point) {
    down_ = true;
    dragging_ = false;
    pressPoint_ = lastPoint_ = point;
    engine_.System<engine::Input>().QueueTouch(0, engine::TouchPhase::Began, point);

    const auto elements = CollectUiElements(engine_);
    target_ = HitTest(elements, point);
    engine::GameObject* target = target_.get();
    // A press that hits no widget still leaves down_ set, so its moves and release go on reaching
    // Input.
    if (!target) return;
    if (auto* trigger = target->GetComponent<engine::EventTrigger>())
        trigger->Fire(engine::EventTriggerType::PointerDown);
    if (target->GetComponent<engine::Slider>()) SetSliderFrom(point);
}

void PointerRouter::Drag(glm::vec2 point) {
    // Taken before lastPoint_ is overwritten; afterwards it would be zero and a list would not
    // scroll.
    const glm::vec2 delta = point - lastPoint_;
    lastPoint_ = point;
    engine_.System<engine::Input>().QueueTouch(0, engine::TouchPhase::Moved, point);

    engine::GameObject* target = target_.get();
    if (!target) return;
    auto* trigger = target->GetComponent<engine::EventTrigger>();
    // Measured from the press point, not the last step, so slow moves add up: three moves of 4
    // pixels to the right make 12 and start the drag. The same move then fires BeginDrag and Drag,
    // in that order.
    if (!dragging_ && glm::length(point - pressPoint_) >= DRAG_THRESHOLD) {
        dragging_ = true;
        if (trigger) trigger->Fire(engine::EventTriggerType::BeginDrag);
    }
    if (dragging_ && trigger) trigger->Fire(engine::EventTriggerType::Drag);
    if (target->GetComponent<engine::Slider>()) SetSliderFrom(point);
    if (auto* list = target->GetComponent<engine::SnapList>()) {
        const auto elements = CollectUiElements(engine_);
        // The width check keeps the division sound. With a box 400 pixels wide an item takes 220,
        // so a move of 110 to the left scrolls by half an item.
        if (const UiElement* e = FindElement(elements, target); e && e->rect.width > 0)
            // Pulling the items left brings later ones to the centre.
            list->Drag(-delta.x / (e->rect.width * SNAP_ITEM_WIDTH));
    }
}

void PointerRouter::Release(glm::vec2 point) {
    // Cleared before the listeners run, so one that asks down() or pressed() already sees the
    // pointer up.
    down_ = false;
    engine_.System<engine::Input>().QueueTouch(0, engine::TouchPhase::Ended, point);

    engine::GameObject* target = target_.get();
    target_.reset();
    if (!target) return;
    // Collected before any listener runs, so a PointerUp listener that hides the widget does not
    // change whether this release counts as over it.
    const auto elements = CollectUiElements(engine_);
    const UiElement* element = FindElement(elements, target);
    const bool over = element && Contains(element->rect, point);

    if (auto* trigger = target->GetComponent<engine::EventTrigger>()) {
        trigger->Fire(engine::EventTriggerType::PointerUp);
        if (dragging_) trigger->Fire(engine::EventTriggerType::EndDrag);
        if (over) trigger->Fire(engine::EventTriggerType::PointerClick);
    }
    if (auto* slider = target->GetComponent<engine::Slider>()) slider->Release();
    if (auto* list = target->GetComponent<engine::SnapList>()) list->Release();
    if (auto* button = target->GetComponent<engine::Button>(); button && over) button->Click();
}

void PointerRouter::SetSliderFrom(glm::vec2 point) {
    engine::GameObject* target = target_.get();
    auto* slider = target ? target->GetComponent<engine::Slider>() : nullptr;
    if (!slider || !slider->interactable) return;
    const auto elements = CollectUiElements(engine_);
    const UiElement* e = FindElement(elements, target);
    if (!e) return;
    // A tall slider runs bottom to top, a wide one left to right.
    const bool vertical = e->rect.height > e->rect.width;
    // For a slider at x 100 and 300 wide, a point at x 250 gives 0.5, which on a range of 0 to 10
    // sets 5. The lower bound of one pixel avoids dividing by a zero size.
    const float along = vertical ? (point.y - e->rect.y) / std::max(e->rect.height, 1.0f)
                                 : (point.x - e->rect.x) / std::max(e->rect.width, 1.0f);
    const float t = std::clamp(along, 0.0f, 1.0f);
    slider->SetValue(slider->minValue + t * (slider->maxValue - slider->minValue));
}

} // namespace engine
