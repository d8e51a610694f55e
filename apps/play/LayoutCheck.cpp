#include "apps/play/LayoutCheck.h"

#include "apps/play/TextLayout.h"
#include "apps/play/UiPainter.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <imgui.h>

namespace dribbix::play {
namespace {

using Rect = engine::RectBox::Rect;

// Overlaps smaller than this many pixels each way are rounding, not a fault.
constexpr float SLACK = 1.0f;
// A text drawn smaller than this share of its size, to fit its box, counts as not fitting.
constexpr float SMALLEST_SHARE = 0.6f;
// An image at least this opaque hides what lies under it.
constexpr float OPAQUE = 0.99f;
// An image at least this opaque over part of a text keeps the player from reading it.
constexpr float COVERING = 0.3f;

bool Overlap(const Rect& a, const Rect& b) {
    return std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x) > SLACK &&
           std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y) > SLACK;
}

bool Covers(const Rect& outer, const Rect& inner) {
    return outer.x <= inner.x + SLACK && outer.y <= inner.y + SLACK &&
           outer.x + outer.width >= inner.x + inner.width - SLACK &&
           outer.y + outer.height >= inner.y + inner.height - SLACK;
}

Rect Clip(const Rect& r, const Rect& to) {
    const float x0 = std::max(r.x, to.x), y0 = std::max(r.y, to.y);
    const float x1 = std::min(r.x + r.width, to.x + to.width),
                y1 = std::min(r.y + r.height, to.y + to.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Related(const engine::GameObject* a, const engine::GameObject* b) {
    for (const engine::GameObject* o = a; o; o = o->parent())
        if (o == b) return true;
    for (const engine::GameObject* o = b; o; o = o->parent())
        if (o == a) return true;
    return false;
}

/// How opaque the image is drawn: a see-through strip lets what lies beneath show.
float ImageAlpha(const engine::GameObject& o) {
    const auto* image = o.GetComponent<engine::Image>();
    if (!image || !image->enabled() || image->fillAmount <= 0) return 0.0f;
    const auto* look = o.GetComponent<engine::WidgetLook>();
    const bool strip = look && !look->modal && look->icon.empty() && look->model.empty() &&
                       !o.GetComponent<engine::Button>();
    return strip ? image->color.a * UiPainter::STRIP_OPACITY : image->color.a;
}

bool Interactable(const engine::GameObject& o) {
    if (const auto* b = o.GetComponent<engine::Button>()) return b->enabled() && b->interactable;
    if (const auto* s = o.GetComponent<engine::Slider>()) return s->enabled() && s->interactable;
    return o.GetComponent<engine::SnapList>() != nullptr;
}

std::string PathOf(const engine::GameObject& o) {
    std::string path = o.name();
    for (const engine::GameObject* up = o.parent(); up && up->parent(); up = up->parent())
        path = up->name() + "/" + path;
    return path;
}

struct ShownText {
    const engine::GameObject* object;
    size_t order;
    Rect ink; // screen pixels, origin bottom left
};

} // namespace

LayoutCheck::LayoutCheck() : context_(ImGui::CreateContext()) {
    ImGui::SetCurrentContext(context_);
    fonts_ = LoadUiFonts();
    ImGui::GetIO().Fonts->Build();
}

LayoutCheck::~LayoutCheck() {
    ImGui::DestroyContext(context_);
}

std::vector<std::string> LayoutCheck::Check(const engine::Engine& engine) const {
    const auto elements = engine::CollectUiElements(engine);
    const float screenHeight = float(engine.screen().height);
    const engine::Screen& screen = engine.screen();
    const float uiScale = std::min(float(screen.width) / UiPainter::REFERENCE_WIDTH,
                                   screenHeight / UiPainter::REFERENCE_HEIGHT);
    // The window dims everything beneath the last open dialog; only the dialog and what lies over it
    // are shown then.
    size_t shownFrom = 0;
    for (size_t i = 0; i < elements.size(); ++i)
        if (const auto* look = elements[i].object->GetComponent<engine::WidgetLook>(); look && look->modal)
            shownFrom = i;

    // What an opaque panel drawn later covers completely is not on the screen.
    auto hidden = [&](size_t i) {
        if (i < shownFrom && !Related(elements[i].object, elements[shownFrom].object)) return true;
        for (size_t j = i + 1; j < elements.size(); ++j)
            if (ImageAlpha(*elements[j].object) >= OPAQUE &&
                !Related(elements[i].object, elements[j].object) &&
                Covers(elements[j].rect, elements[i].rect))
                return true;
        return false;
    };

    std::vector<std::string> problems;
    std::vector<size_t> controls;
    std::vector<ShownText> texts;
    for (size_t i = 0; i < elements.size(); ++i) {
        const engine::UiElement& e = elements[i];
        if (e.rect.width <= 0 || e.rect.height <= 0 || hidden(i)) continue;
        if (Interactable(*e.object)) controls.push_back(i);
        const auto* text = e.object->GetComponent<engine::Text>();
        if (!text || !text->enabled() || text->text.empty() || text->color.a <= 0.01f) continue;
        const Rect box = TextBoxOf(*e.object, e.rect);
        const float top = screenHeight - (box.y + box.height);
        const TextFace face = FaceOf(fonts_, *e.object, *text, uiScale);
        const TextBlock block =
            LayOutText(*face.font, face.shown, face.size, box.x, top, box.width, box.height);
        const std::string label = "text " + PathOf(*e.object) + " \"" + text->text + "\"";
        if (block.width > box.width + SLACK || block.height > box.height + SLACK)
            problems.push_back(label + " runs out of its box");
        // The window shrinks a text to fit; shrunk this far it is no longer read at a glance.
        if (block.size < face.size * SMALLEST_SHARE)
            problems.push_back(label + " is shrunk to " + std::to_string(int(100 * block.size / face.size)) +
                               "% to fit its box");
        const float inkLeft = box.x + (box.width - block.width) / 2;
        Rect ink{inkLeft, screenHeight - (block.top + block.height), block.width, block.height};
        // A snapping list shows its items only inside its own box.
        for (const engine::GameObject* up = e.object->parent(); up; up = up->parent())
            if (up->GetComponent<engine::SnapList>())
                if (const engine::UiElement* list = engine::FindElement(elements, up))
                    ink = Clip(ink, list->rect);
        if (ink.width > SLACK && ink.height > SLACK) texts.push_back({e.object, i, ink});
    }

    for (size_t i : controls) {
        std::string why;
        if (!engine::TapPoint(engine, *elements[i].object, why)) problems.push_back("control " + why);
    }
    for (size_t a = 0; a < controls.size(); ++a)
        for (size_t b = a + 1; b < controls.size(); ++b) {
            const engine::UiElement& x = elements[controls[a]];
            const engine::UiElement& y = elements[controls[b]];
            if (!Related(x.object, y.object) && Overlap(x.rect, y.rect))
                problems.push_back("control " + PathOf(*x.object) + " overlaps " + PathOf(*y.object));
        }
    for (size_t a = 0; a < texts.size(); ++a) {
        for (size_t b = a + 1; b < texts.size(); ++b)
            if (Overlap(texts[a].ink, texts[b].ink))
                problems.push_back("text " + PathOf(*texts[a].object) + " overlaps text " +
                                   PathOf(*texts[b].object));
        // A panel or picture drawn over part of the text.
        for (size_t j = texts[a].order + 1; j < elements.size(); ++j) {
            const engine::GameObject& over = *elements[j].object;
            if (ImageAlpha(over) >= COVERING && !Related(texts[a].object, &over) &&
                Overlap(elements[j].rect, texts[a].ink) && !hidden(texts[a].order)) {
                problems.push_back("text " + PathOf(*texts[a].object) + " lies partly under " + PathOf(over));
                break;
            }
        }
    }
    return problems;
}

} // namespace dribbix::play
