#pragma once
// The interface as the desktop draws and hit-tests it: every active widget object of every canvas in
// drawing order (camera-mode canvases first, then overlays, each by sortingOrder, children after
// their parent), with its box in screen pixels (origin bottom left).
#include "engine/ui/Widgets.h"

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;

struct UiElement {
    engine::GameObject* object = nullptr;
    engine::RectBox::Rect rect;
    const engine::Canvas* canvas = nullptr;
    int depth = 0; ///< 0 for the canvas object itself
};

/// Share of a snapping list's width that one item takes; the items are its direct children.
constexpr float SNAP_ITEM_WIDTH = 0.55f;

/// A canvas drawn over everything: overlay mode, or camera mode without a camera.
bool DrawnAsOverlay(const engine::Canvas& canvas);

/// Every active object under an active canvas, in drawing order.
std::vector<UiElement> CollectUiElements(const engine::Engine& engine);

bool Contains(const engine::RectBox::Rect& rect, glm::vec2 point);

/// The object that takes a pointer event at the screen point: the topmost element there that
/// catches pointers (an image marked as a raycast target, a button, slider, snapping list or event
/// trigger), resolved to itself or its nearest ancestor that handles pointers. Null when nothing is
/// hit or the topmost catcher (a plain panel) handles nothing.
engine::GameObject* HitTest(const std::vector<UiElement>& elements, glm::vec2 screenPoint);

/// The element of an object in the list, null when it is not drawn.
const UiElement* FindElement(const std::vector<UiElement>& elements, const engine::GameObject* object);

/// Where a finger presses a control: the centre of its box on screen, when a press there reaches the
/// control itself. Empty, with the reason in why, when it is not shown, something else takes the
/// press there, or it is a button that cannot be pressed yet.
std::optional<glm::vec2> TapPoint(const engine::Engine& engine, const engine::GameObject& control,
                                  std::string& why);

} // namespace engine
