/*
 * Gives the widgets their behaviour without drawing anything: boxes are worked out by recursion
 * through the parents, and state changes are reported through signals. Slider and SnapList store
 * their new state before they emit, so a listener reading the widget back sees the current value.
 * Button::Click, Slider::Release and EventTrigger::Fire refuse while the component is inactive.
 */
#include "engine/ui/Widgets.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Width over height of the phone screen the interface is laid out for.
constexpr float PORTRAIT_ASPECT = 1080.0f / 2340.0f;

// Recursion ends at the nearest canvas, or at a root object, and nothing is cached, so a changed
// anchor or offset shows in the next call.
RectBox::Rect BoxOf(const GameObject& object) {
    const RectBox::Rect screenRect = RectBox::CanvasRect(object.engine().screen());
    // A canvas lays its widgets out on the whole screen, whatever sits above it.
    if (object.GetComponent<Canvas>()) return screenRect;
    const RectBox::Rect parent = object.parent() ? BoxOf(*object.parent()) : screenRect;
    const RectBox* box = object.GetComponent<RectBox>();
    if (!box) return parent;
    // With a parent at x 100 and 400 wide, anchors 0.25 and 0.75 and offsets 10 and -10, the edges
    // are 210 and 390. Equal anchors leave the size to the offsets alone.
    const float x0 = parent.x + parent.width * box->anchorMin.x + box->offsetMin.x;
    const float y0 = parent.y + parent.height * box->anchorMin.y + box->offsetMin.y;
    const float x1 = parent.x + parent.width * box->anchorMax.x + box->offsetMax.x;
    const float y1 = parent.y + parent.height * box->anchorMax.y + box->offsetMax.y;
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

RectBox::Rect RectBox::CanvasRect(const Screen& screen) {
    const float width = float(screen.width), height = float(screen.height);
    // A 1920 × 1080 screen gives a column about 498 wide starting near x 711; a screen narrower
    // than the portrait shape keeps its full width.
    const float column = std::min(width, height * PORTRAIT_ASPECT);
    return {(width - column) / 2, 0, column, height};
}

RectBox::Rect RectBox::ScreenRect() const {
    return BoxOf(gameObject());
}

bool Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.Emit();
    return true;
}

void Slider::SetValue(float v) {
    // NaN compares false with both bounds, so it would pass the clamp, be stored and reach the
    // listeners.
    if (std::isnan(v)) {
        Log::Warning("Slider '" + name() + "' refused a value that is not a number");
        return;
    }
    // Sorted because std::clamp needs its lower bound first, while a slider may run backwards with
    // minValue above maxValue.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    const float clamped = std::clamp(v, lo, hi);
    if (clamped == value_) return;
    value_ = clamped;
    onValueChanged.Emit(value_);
}

float Slider::normalizedValue() const {
    // Negative for a backwards slider, which still works: from 10 to 0, a value of 8 gives 0.2.
    // The clamp covers a value outside the range, such as the initial 0 on a slider from 5 to 10.
    const float range = maxValue - minValue;
    if (range == 0) return 0;
    return std::clamp((value_ - minValue) / range, 0.0f, 1.0f);
}

bool Slider::Release() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onRelease.Emit();
    return true;
}

void ShownOnTop::OnEnable() {
    gameObject().SetAsLastSibling();
}

EventTrigger::Entry& EventTrigger::Add(EventTriggerType type) {
    triggers.push_back(Entry{.eventID = type});
    // The reference holds only until triggers next grows, so set the entry up before adding
    // another.
    return triggers.back();
}

bool EventTrigger::Fire(EventTriggerType type) {
    if (!isActiveAndEnabled()) return false;
    // Listeners may add entries; hold the callbacks so a growing list cannot invalidate them.
    std::vector<std::shared_ptr<Signal<>>> callbacks;
    // An entry added by a listener during this call is first heard at the next Fire.
    for (const Entry& entry : triggers)
        if (entry.eventID == type && entry.callback) callbacks.push_back(entry.callback);
    for (auto& callback : callbacks)
        callback->Emit();
    return !callbacks.empty();
}

void Animator::Record(const std::string& name) {
    fired_.push_back({name, engine().time().time});
}

void Animator::SetTrigger(const std::string& name) {
    Record(name);
}

void Animator::Play(const std::string& state) {
    Record(state);
}

void Animator::SetBool(const std::string& name, bool value) {
    for (auto& [key, current] : bools_)
        if (key == name) {
            current = value;
            return;
        }
    bools_.emplace_back(name, value);
}

bool Animator::GetBool(const std::string& name) const {
    for (const auto& [key, current] : bools_)
        if (key == name) return current;
    return false;
}

int Animator::Count(const std::string& name) const {
    return int(std::count_if(fired_.begin(), fired_.end(), [&](const Fired& f) { return f.name == name; }));
}

void SnapList::Select(int index) {
    if (index == selected_) return;
    selected_ = index;
    onSelected.Emit(selected_);
}

void SnapList::SnapTo(int index) {
    if (itemCount <= 0) return;
    const int clamped = std::clamp(index, 0, itemCount - 1);
    position_ = float(clamped);
    Select(clamped);
}

void SnapList::Drag(float items) {
    if (itemCount <= 0 || std::isnan(items)) return;
    // With five items, dragging by 0.4 from 1.2 gives 1.6, so item 2 becomes selected while the
    // position stays fractional.
    position_ = std::clamp(position_ + items, 0.0f, float(itemCount - 1));
    Select(int(std::lround(position_)));
}

void SnapList::Release() {
    // Emits nothing, since Drag has already reported the selection.
    position_ = float(selected_);
}

} // namespace engine
