#include "engine/ui/UiLayout.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace engine {
namespace {

// A widget switched off (a slider hidden while it means nothing) takes no presses.
template <class T> bool Has(const engine::GameObject& o) {
    const T* widget = o.GetComponent<T>();
    return widget && widget->enabled();
}

bool HandlesPointer(const engine::GameObject& o) {
    return Has<engine::Button>(o) || Has<engine::Slider>(o) || Has<engine::SnapList>(o) ||
           Has<engine::EventTrigger>(o);
}

// A shown dialog (WidgetLook.modal), which keeps every tap from what lies beneath it.
bool IsDialog(const engine::GameObject& o) {
    const auto* look = o.GetComponent<engine::WidgetLook>();
    return look && look->isActiveAndEnabled() && look->modal;
}

bool CatchesPointer(const engine::GameObject& o) {
    if (HandlesPointer(o)) return true;
    const auto* image = o.GetComponent<engine::Image>();
    return image && image->isActiveAndEnabled() && image->raycastTarget;
}

// Scale and offset on screen, axis by axis: p' = scale * p + offset.
struct Placement {
    glm::vec2 scale{1.0f};
    glm::vec2 offset{0.0f};
    engine::RectBox::Rect Apply(const engine::RectBox::Rect& r) const {
        return {r.x * scale.x + offset.x, r.y * scale.y + offset.y, r.width * scale.x, r.height * scale.y};
    }
};

void Walk(engine::GameObject& object, engine::RectBox::Rect parentRect, Placement placement,
          const engine::Canvas* canvas, int depth, std::vector<UiElement>& out) {
    // Layout boxes come from the engine without scale or scroll; those apply to whole subtrees here.
    engine::RectBox::Rect rect = parentRect;
    if (const auto* box = object.GetComponent<engine::RectBox>(); box && depth > 0) rect = box->ScreenRect();
    const glm::vec3 local = object.transform().localScale;
    if (depth > 0 && (local.x != 1 || local.y != 1)) {
        // A bar shrinks towards its left (bottom) edge; a uniform scale works about the centre.
        const bool uniform = local.x == local.y;
        const glm::vec2 pivot = uniform ? glm::vec2(rect.x + rect.width / 2, rect.y + rect.height / 2)
                                        : glm::vec2(rect.x, rect.y);
        const glm::vec2 s(local.x, local.y);
        placement.offset += placement.scale * pivot * (1.0f - s);
        placement.scale *= s;
    }
    out.push_back({&object, placement.Apply(rect), canvas, depth});

    const auto* list = object.GetComponent<engine::SnapList>();
    int index = 0;
    for (engine::GameObject* child : object.children()) {
        if (!child->activeSelf()) continue;
        Placement childPlacement = placement;
        // A snapping list lays its items side by side around the centre, scrolled by its position.
        if (list)
            childPlacement.offset.x +=
                placement.scale.x * (float(index) - list->position()) * rect.width * SNAP_ITEM_WIDTH;
        ++index;
        Walk(*child, rect, childPlacement, canvas, depth + 1, out);
    }
}

} // namespace

bool DrawnAsOverlay(const engine::Canvas& c) {
    return c.renderMode == engine::CanvasRenderMode::ScreenSpaceOverlay || !c.worldCamera.get();
}

bool Contains(const engine::RectBox::Rect& rect, glm::vec2 p) {
    return p.x >= rect.x && p.x <= rect.x + rect.width && p.y >= rect.y && p.y <= rect.y + rect.height;
}

std::vector<UiElement> CollectUiElements(const engine::Engine& engine) {
    std::vector<engine::Canvas*> canvases;
    for (engine::Canvas* c : engine.FindObjectsOfType<engine::Canvas>())
        if (c->enabled()) canvases.push_back(c);
    // A canvas inside another canvas is drawn with its parent.
    std::erase_if(canvases, [](engine::Canvas* c) {
        for (auto* p = c->gameObject().parent(); p; p = p->parent())
            if (p->GetComponent<engine::Canvas>()) return true;
        return false;
    });
    auto overlay = [](const engine::Canvas* c) { return DrawnAsOverlay(*c); };
    std::stable_sort(canvases.begin(), canvases.end(), [&](const engine::Canvas* a, const engine::Canvas* b) {
        if (overlay(a) != overlay(b)) return !overlay(a);
        return a->sortingOrder < b->sortingOrder;
    });

    const engine::RectBox::Rect full = engine::RectBox::CanvasRect(engine.screen());
    std::vector<UiElement> out;
    for (const engine::Canvas* c : canvases)
        Walk(c->gameObject(), full, Placement{}, c, 0, out);
    return out;
}

engine::GameObject* HitTest(const std::vector<UiElement>& elements, glm::vec2 point) {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        // Nothing beneath a dialog takes a tap, beside it neither: the player answers the dialog first.
        if (!Contains(it->rect, point) && IsDialog(*it->object)) return nullptr;
        if (!Contains(it->rect, point) || !CatchesPointer(*it->object)) continue;
        // The event goes to the nearest handler up to the canvas, as a press on a button's label does.
        for (engine::GameObject* o = it->object; o; o = o->parent()) {
            if (HandlesPointer(*o)) return o;
            if (o == &it->canvas->gameObject()) break;
        }
        return nullptr;
    }
    return nullptr;
}

const UiElement* FindElement(const std::vector<UiElement>& elements, const engine::GameObject* object) {
    for (const UiElement& e : elements)
        if (e.object == object) return &e;
    return nullptr;
}

std::optional<glm::vec2> TapPoint(const engine::Engine& engine, const engine::GameObject& control,
                                  std::string& why) {
    const auto elements = CollectUiElements(engine);
    const UiElement* element = FindElement(elements, &control);
    if (!element || !control.activeInHierarchy()) {
        why = "'" + control.name() + "' is not shown";
        return std::nullopt;
    }
    const glm::vec2 centre(element->rect.x + element->rect.width / 2,
                           element->rect.y + element->rect.height / 2);
    const engine::GameObject* hit = HitTest(elements, centre);
    if (hit != &control) {
        // Name what lies on top there, the plain panel that swallows the press included.
        const engine::GameObject* top = hit;
        for (auto it = elements.rbegin(); !top && it != elements.rend(); ++it)
            if (Contains(it->rect, centre) ? CatchesPointer(*it->object) : IsDialog(*it->object))
                top = it->object;
        std::string path = top ? top->name() : "nothing";
        for (const engine::GameObject* up = top ? top->parent() : nullptr; up && up->parent();
             up = up->parent())
            path = up->name() + "/" + path;
        why = "'" + control.name() + "' is covered at its centre by '" + path + "'";
        return std::nullopt;
    }
    if (const auto* button = control.GetComponent<engine::Button>();
        button && (!button->interactable || !button->isActiveAndEnabled())) {
        why = "'" + control.name() + "' cannot be pressed yet";
        return std::nullopt;
    }
    return centre;
}

} // namespace engine
