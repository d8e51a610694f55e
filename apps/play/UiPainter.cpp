#include "apps/play/UiPainter.h"

#include "apps/play/TextLayout.h"
#include "apps/play/TextureCache.h"
#include "apps/play/UiAnimation.h"
#include "apps/play/UiPictures.h"
#include "apps/play/WidgetShapes.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <imgui.h>
#include <string>

namespace dribbix::play {
namespace {

// Applies to the widget at this depth and to the deeper elements that follow it, until one at the
// same depth or above arrives.
struct Effect {
    int depth;
    engine::RectBox::Rect rect; // of the animated widget
    AnimationLook look;
};

struct Clip {
    int depth;
    engine::RectBox::Rect rect; // of the snapping list that clips
};

// How much of a snapping list's item shows: whole near the list's centre, fading out towards and past the
// list's edges, so the neighbours of the centred item trail off instead of being cut off sharply.
float ListItemFade(const engine::RectBox::Rect& list, const engine::RectBox::Rect& item) {
    if (list.width <= 0) return 1;
    const float off = std::abs(item.x + item.width / 2 - (list.x + list.width / 2)) / (list.width / 2);
    return std::clamp((1.25f - off) / 0.65f, 0.0f, 1.0f);
}

const Rgba DIALOG_TOP{0.16f, 0.18f, 0.26f, 1}, DIALOG_BOTTOM{0.08f, 0.09f, 0.14f, 1};
const Rgba ACCENT{1.0f, 0.55f, 0.12f, 1};

// The flash's alpha is how far the colour moves towards it, not an opacity: red 0.2 with a flash
// of red 1 at strength 0.5 gives 0.6. Opacity comes from the colour and alpha alone.
Rgba Tinted(const engine::Color& c, float alpha, const glm::vec4& flash) {
    return {c.r + (flash.r - c.r) * flash.a, c.g + (flash.g - c.g) * flash.a, c.b + (flash.b - c.b) * flash.a,
            c.a * alpha};
}

// A cubic curve that starts fast and lands softly: halfway through the time it has already reached
// 0.875.
float EaseOut(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return 1 - (1 - t) * (1 - t) * (1 - t);
}

const engine::WidgetLook* LookOf(const engine::GameObject* object) {
    if (!object) return nullptr;
    return object->GetComponent<engine::WidgetLook>();
}

// Whether the object is the item a snapping list has centred.
bool CentredItem(const engine::GameObject& object) {
    const engine::GameObject* parent = object.parent();
    const auto* list = parent ? parent->GetComponent<engine::SnapList>() : nullptr;
    if (!list) return false;
    const auto& items = parent->children();
    const int selected = list->selected();
    // The selection is an index into the parent's children, so it is checked against their number
    // before use; an empty list or a negative index gives false.
    return selected >= 0 && selected < int(items.size()) && items[size_t(selected)] == &object;
}

// Whether the text stands straight on the camera's picture of the room (no panel, button or backdrop
// behind it), whose light walls and floors a white text with a soft shadow gets lost on.
bool OnTheRoom(const engine::GameObject& object) {
    // The search starts at the object itself, so a text with its own visible image counts as
    // backed. Images of opacity 0.3 or less are ignored.
    for (const engine::GameObject* o = &object; o; o = o->parent())
        if (const auto* image = o->GetComponent<engine::Image>();
            image && image->enabled() && image->color.a > 0.3f)
            return false;
    return true;
}

constexpr std::string_view BALL_MODEL = "ball:";
// Radians a second a shown ball turns.
constexpr float BALL_TURN_SPEED = 0.9f;

// titleShare: how far down the card its title reaches (0 for a card without a title).
void DrawDialog(ImDrawList& list, ImVec2 p0, ImVec2 p1, ImVec2 screen, float alpha, float titleShare) {
    // A dialog that covers the screen is a plain backdrop: it returns before the dimming, shadow,
    // border and title bar.
    const bool fullScreen = p0.x <= 0 && p0.y <= 0 && p1.x >= screen.x && p1.y >= screen.y;
    if (fullScreen) {
        ShadedBox(list, p0, p1, 0, {DIALOG_TOP.r, DIALOG_TOP.g, DIALOG_TOP.b, alpha},
                  {DIALOG_BOTTOM.r, DIALOG_BOTTOM.g, DIALOG_BOTTOM.b, alpha});
        return;
    }
    // Dims the whole screen first, so that the card drawn next stays bright.
    list.AddRectFilled(ImVec2(0, 0), screen, ToU32({0, 0, 0, 0.5f * alpha}));
    const float h = p1.y - p0.y, w = p1.x - p0.x;
    const float rounding = std::min(w, h) * 0.06f;
    SoftShadow(list, ImVec2(p0.x, p0.y + h * 0.01f), ImVec2(p1.x, p1.y + h * 0.02f), rounding, w * 0.03f,
               0.5f * alpha);
    // Solid whatever the model's see-through backdrop colour.
    Rgba top = DIALOG_TOP, bottom = DIALOG_BOTTOM;
    top.a = bottom.a = alpha;
    ShadedBox(list, p0, p1, rounding, top, bottom);
    list.AddRect(p0, p1, ToU32({1, 1, 1, 0.12f * alpha}), rounding, 0, std::max(1.0f, w * 0.004f));
    // The title bar spans the card over its title; a card without one gets a slim accent strip.
    const float barBottom =
        titleShare > 0 ? p0.y + h * titleShare + h * 0.01f : p0.y + std::max(4.0f, h * 0.025f);
    Rgba barTop = Lighten(ACCENT, 0.15f), barBottomColour = Lighten(ACCENT, -0.15f);
    barTop.a = barBottomColour.a = alpha;
    // Drawn over the card with the same corner radius, so its top follows the card's outline. On a
    // card 400 high a titleShare of 0.2 ends the bar 84 pixels down; without a title it ends at
    // 10.
    ShadedBox(list, p0, ImVec2(p1.x, barBottom), rounding, barTop, barBottomColour,
              ImDrawFlags_RoundCornersTop);
}

// Paints from back to front: shadow, lip, face, gloss, then the selection ring. The lip, shadow
// and ring reach outside the box from p0 to p1, so neighbouring widgets need some room.
void DrawButtonBody(ImDrawList& list, ImVec2 p0, ImVec2 p1, Rgba base, bool pressed, bool selected,
                    bool enabled, float alpha) {
    const float h = p1.y - p0.y, w = p1.x - p0.x;
    // Wide keys are pills; squarer tiles get gentler corners.
    const float rounding = std::min(h * 0.3f, std::min(w, h) * 0.16f + h * 0.08f);
    if (!enabled) base = Lighten(Desaturate(base, 0.85f), -0.25f);
    // The opacity goes into the base colour once, and the later layers take theirs from it, so the
    // whole key fades together.
    base.a *= alpha;
    // A 200x50 key has a lip of 3.5 pixels, and of 1 pixel while pressed.
    const float lip = pressed ? h * 0.02f : std::min(h * 0.07f, w * 0.04f);
    // A shadow only along the bottom edge: a full box under the key would cost a whole layer of blending.
    if (!pressed)
        list.AddRectFilled(ImVec2(p0.x + rounding * 0.5f, p1.y),
                           ImVec2(p1.x - rounding * 0.5f, p1.y + lip * 1.8f),
                           ToU32({0, 0, 0, 0.22f * base.a}), lip);
    // A darker lip under the key makes it stand; pressed, the key sinks onto it. Only the strip that
    // shows below the key is drawn, not a whole box behind it.
    Rgba lipColour = Lighten(base, -0.45f);
    // The strip starts one corner radius above the key's bottom edge, so it also fills the gaps
    // beside the rounded corners.
    list.AddRectFilled(ImVec2(p0.x, std::max(p0.y, p1.y - rounding)), ImVec2(p1.x, p1.y + lip),
                       ToU32(lipColour), rounding, ImDrawFlags_RoundCornersBottom);
    Rgba top = Lighten(base, pressed ? -0.05f : 0.22f), bottom = Lighten(base, pressed ? -0.3f : -0.12f);
    ShadedBox(list, p0, p1, rounding, top, bottom);
    // Gloss over the upper half.
    list.AddRectFilled(ImVec2(p0.x + rounding * 0.4f, p0.y + h * 0.06f),
                       ImVec2(p1.x - rounding * 0.4f, p0.y + h * 0.45f), ToU32({1, 1, 1, 0.09f * base.a}),
                       rounding * 0.8f, ImDrawFlags_RoundCornersTop);
    if (selected) {
        // The ring is pushed out by its own thickness and goes round the lip too, so it does not
        // cover the face.
        const float ring = std::max(2.0f, h * 0.06f);
        list.AddRect(ImVec2(p0.x - ring, p0.y - ring), ImVec2(p1.x + ring, p1.y + lip + ring),
                     ToU32({1.0f, 0.9f, 0.35f, base.a}), rounding + ring, 0, ring);
    }
}

// An icon image (a star, a lock) fills its box with the glyph in the image's colour.
void DrawIconImage(ImDrawList& list, ImFont* font, std::string_view glyph, ImVec2 p0, ImVec2 p1, Rgba colour,
                   bool badge) {
    // The view need not end in a zero, but the text calls below are given a plain C string, hence
    // the copy.
    const std::string text(glyph);
    const float side = std::min(p1.x - p0.x, p1.y - p0.y);
    const ImVec2 centre((p0.x + p1.x) / 2, (p0.y + p1.y) / 2);
    if (badge) {
        // A lock sits on a dark round badge so it reads on any tile colour.
        list.AddCircleFilled(centre, side * 0.5f, ToU32({0.05f, 0.05f, 0.08f, 0.8f * colour.a}), 24);
        // The glyph turns white but keeps the image's opacity, so it fades with its badge.
        colour = {1, 1, 1, colour.a};
    }
    const float size = side * (badge ? 0.62f : 0.95f);
    // Measured at the size it is drawn at and without wrapping, so that the glyph can be centred
    // by its real extent.
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
    const ImVec2 at(centre.x - extent.x / 2, centre.y - extent.y / 2);
    const float drop = std::max(1.0f, size * 0.05f);
    list.AddText(font, size, ImVec2(at.x + drop, at.y + drop), ToU32({0, 0, 0, 0.45f * colour.a}),
                 text.c_str());
    list.AddText(font, size, at, ToU32(colour), text.c_str());
}

} // namespace

// Carries a fading dialog's look into DrawElements, where it becomes an effect of depth 0.
// DrawLeaving numbers its elements from 1, so the effect holds for the whole dialog.
struct UiPainter::BaseEffect {
    engine::RectBox::Rect rect;
    AnimationLook look;
};

void UiPainter::BeginFrame(const engine::Engine& engine, const engine::GameObject* pressed) {
    pressed_ = pressed;
    ++frame_;
    const double now = engine.time().time;
    // A dialog not drawn last frame was hidden: it fades away unless it went with its scene.
    std::erase_if(shown_, [&](const std::pair<const uint64_t, Shown>& entry) {
        // The counter has already moved on, so a widget drawn in frame 7 is kept when frame 8
        // begins. If frame 8 does not draw it, it is dropped when frame 9 begins.
        if (entry.second.lastFrame >= frame_ - 1) return false;
        // The id is checked before the stored pointer is used, because the object may have been
        // destroyed since it was last drawn.
        if (engine.IsAlive(entry.first))
            if (const engine::WidgetLook* look = LookOf(entry.second.object); look && look->modal)
                leaving_.push_back({entry.first, entry.second.object, now});
        return true;
    });
    std::erase_if(leaving_, [&](const Leaving& l) {
        // The tests must stay in this order: the object is asked for its state only once its id is
        // known to be alive. A dialog that is shown again stops fading, so it is not drawn twice.
        return now - l.since >= LEAVE_SECONDS || !engine.IsAlive(l.id) || l.object->activeInHierarchy();
    });
}

double UiPainter::ShownSince(engine::GameObject& object, double now) {
    // An existing entry keeps its first time, and only the frame stamp below is renewed. A widget
    // that was away for a frame has lost its entry in BeginFrame, so it pops in afresh.
    auto [it, added] = shown_.try_emplace(object.id(), Shown{now, frame_, &object});
    it->second.lastFrame = frame_;
    return it->second.since;
}

void UiPainter::DrawLeaving(const engine::Engine& engine, ImDrawList& list) {
    const double now = engine.time().time;
    for (const Leaving& l : leaving_) {
        // The hidden dialog's subtree as it was laid out: boxes from the anchors, children shown by
        // their own flags.
        std::vector<engine::UiElement> elements;
        // The lambda receives itself as an argument so that it can recurse. It adds parents before
        // children, the order DrawElements relies on, and an object without a box takes its
        // parent's rectangle.
        auto walk = [&](auto&& self, engine::GameObject& object, engine::RectBox::Rect parent,
                        int depth) -> void {
            const auto* box = object.GetComponent<engine::RectBox>();
            const engine::RectBox::Rect rect = box ? box->ScreenRect() : parent;
            elements.push_back({&object, rect, nullptr, depth});
            for (engine::GameObject* child : object.children())
                if (child->activeSelf()) self(self, *child, rect, depth + 1);
        };
        engine::GameObject& object = *l.object;
        const auto* box = object.GetComponent<engine::RectBox>();
        if (!box) continue;
        // The root is walked whatever its own active flag says, since it is hidden by now; the
        // flags are tested for its descendants.
        walk(walk, object, box->ScreenRect(), 1);
        const float t = float((now - l.since) / LEAVE_SECONDS);
        // The walk adds the root first, so the front element is the dialog itself and the fade
        // shrinks about its centre.
        BaseEffect fade{elements.front().rect, {}};
        fade.look.alpha = 1 - t;
        fade.look.scale = 1 - 0.05f * t;
        // Rectangles have y pointing up, so a negative shift sinks the dialog, by 5% of its height
        // at the end.
        fade.look.shift.y = -0.05f * t;
        DrawElements(engine, elements, list, &fade);
    }
}

void UiPainter::Draw(const engine::Engine& engine, const std::vector<engine::UiElement>& elements,
                     ImDrawList& list) {
    // No base effect marks these elements as live, which lets them pop in and show a press.
    DrawElements(engine, elements, list, nullptr);
}

void UiPainter::DrawElements(const engine::Engine& engine, const std::vector<engine::UiElement>& elements,
                             ImDrawList& list, const BaseEffect* leaving) {
    const engine::Screen& screen = engine.screen();
    const float height = float(screen.height);
    const ImVec2 screenSize(float(screen.width), height);
    const float uiScale = std::min(float(screen.width) / REFERENCE_WIDTH, height / REFERENCE_HEIGHT);
    const double now = engine.time().time;
    auto topLeft = [&](const engine::RectBox::Rect& r) { return ImVec2(r.x, height - (r.y + r.height)); };
    auto bottomRight = [&](const engine::RectBox::Rect& r) { return ImVec2(r.x + r.width, height - r.y); };

    std::vector<Effect> effects;
    if (leaving) effects.push_back({0, leaving->rect, leaving->look});
    std::vector<Clip> clips;
    for (const engine::UiElement& e : elements) {
        while (!effects.empty() && effects.back().depth >= e.depth)
            effects.pop_back();
        while (!clips.empty() && clips.back().depth >= e.depth) {
            list.PopClipRect();
            clips.pop_back();
        }
        const engine::GameObject& object = *e.object;
        if (!clips.empty() && clips.back().depth + 1 == e.depth) {
            AnimationLook fade;
            fade.alpha = ListItemFade(clips.back().rect, e.rect);
            effects.push_back({e.depth, e.rect, fade});
        }
        const engine::WidgetLook* look = LookOf(&object);
        const auto* button = object.GetComponent<engine::Button>();
        const auto* image = object.GetComponent<engine::Image>();
        if (const auto* animator = object.GetComponent<engine::Animator>();
            animator && animator->isActiveAndEnabled()) {
            if (const auto* last = animator->last()) {
                const double age = now - last->time;
                if (age >= 0 && age < AnimationSeconds(last->name))
                    effects.push_back({e.depth, e.rect, LookAt(last->name, age)});
            }
        }
        // A dialog slides up and fades in; an icon pops in.
        // A splash over the whole screen is there at once.
        const bool fullScreen =
            e.rect.x <= 0 && e.rect.y <= 0 && e.rect.width >= screenSize.x && e.rect.height >= screenSize.y;
        if (look && !leaving && !fullScreen && (look->modal || (!look->icon.empty() && image && !button))) {
            const float t = float((now - ShownSince(*e.object, now)) / APPEAR_SECONDS);
            if (t < 1) {
                AnimationLook appear;
                const float eased = EaseOut(t);
                appear.alpha = eased;
                if (look->modal) {
                    appear.shift.y = -0.08f * (1 - eased);
                    appear.scale = 0.94f + 0.06f * eased;
                } else {
                    appear.scale = 0.4f + 0.6f * eased + 0.25f * std::sin(eased * 3.14159265f);
                }
                effects.push_back({e.depth, e.rect, appear});
            }
        }
        const bool pressed = button && button->interactable && pressed_ == &object && !leaving;
        if (pressed) {
            AnimationLook sink;
            sink.shift.y = -0.05f;
            sink.scale = 0.97f;
            effects.push_back({e.depth, e.rect, sink});
        }

        // The animations above this widget move and tint it with their subtree.
        engine::RectBox::Rect r = e.rect;
        float alpha = 1;
        float reveal = 0;
        glm::vec4 flash(0.0f);
        for (const Effect& fx : effects) {
            const float cx = fx.rect.x + fx.rect.width / 2, cy = fx.rect.y + fx.rect.height / 2;
            r = {cx + (r.x - cx) * fx.look.scale + fx.look.shift.x * fx.rect.width,
                 cy + (r.y - cy) * fx.look.scale + fx.look.shift.y * fx.rect.height, r.width * fx.look.scale,
                 r.height * fx.look.scale};
            alpha *= fx.look.alpha;
            reveal = std::max(reveal, fx.look.reveal);
            if (fx.look.flash.a > flash.a) flash = fx.look.flash;
        }
        if (r.width <= 0 || r.height <= 0) continue;
        const ImVec2 p0 = topLeft(r), p1 = bottomRight(r);

        if (object.GetComponent<engine::SnapList>()) {
            // Across the whole screen: the items fade out at the sides rather than end at a hard edge.
            list.PushClipRect(ImVec2(0, p0.y), ImVec2(screenSize.x, p1.y), true);
            clips.push_back({e.depth, r});
        }

        if (image && image->enabled()) {
            const Rgba colour = Tinted(image->color, alpha, flash);
            const std::string_view glyph =
                look && fonts_.icons && !button ? IconGlyph(look->icon) : std::string_view{};
            if (look && look->modal) {
                // The title bar reaches down to the bottom of the dialog's title, as a share of the card.
                float titleShare = 0;
                if (const engine::GameObject* title = object.FindChild("Title"))
                    if (const auto* box = title->GetComponent<engine::RectBox>(); box && e.rect.height > 0)
                        titleShare = std::clamp(
                            (e.rect.y + e.rect.height - box->ScreenRect().y) / e.rect.height, 0.0f, 1.0f);
                DrawDialog(list, p0, p1, screenSize, alpha, titleShare);
            } else if (button) {
                DrawButtonBody(list, p0, p1, colour, pressed, look && look->selected, button->interactable,
                               1);
            } else if (look && look->icon.empty() && look->model.empty()) {
                // A strip the player looks past into the room: a rounded see-through card.
                const float rounding = std::min(p1.x - p0.x, p1.y - p0.y) * 0.18f;
                SoftShadow(list, p0, p1, rounding, (p1.y - p0.y) * 0.06f, 0.25f * colour.a);
                ShadedBox(list, p0, p1, rounding,
                          {DIALOG_TOP.r, DIALOG_TOP.g, DIALOG_TOP.b, STRIP_OPACITY * colour.a},
                          {DIALOG_BOTTOM.r, DIALOG_BOTTOM.g, DIALOG_BOTTOM.b, STRIP_OPACITY * colour.a});
                list.AddRect(p0, p1, ToU32({1, 1, 1, 0.12f * colour.a}), rounding, 0, 1.5f);
            } else if (!glyph.empty()) {
                DrawIconImage(list, fonts_.text, glyph, p0, p1, colour, look->icon == "lock");
            } else {
                const float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
                const ImVec2 fillEnd(p0.x + (p1.x - p0.x) * fill, p1.y);
                const unsigned texture = textures_.Get(image->sprite.texture, image->sprite.pointFilter);
                if (fill > 0) {
                    if (texture)
                        list.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)), p0,
                                      fillEnd, ImVec2(0, 0), ImVec2(fill, 1), ToU32(colour));
                    else
                        list.AddRectFilled(p0, fillEnd, ToU32(colour));
                }
            }
        }

        if (const auto* slider = object.GetComponent<engine::Slider>(); slider && slider->enabled()) {
            const bool vertical = r.height > r.width;
            const float t = slider->normalizedValue();
            const float thickness = vertical ? r.width : r.height;
            const float rounding = thickness * 0.5f;
            list.AddRectFilled(p0, p1, ToU32({0.1f, 0.1f, 0.12f, 0.55f * alpha}), rounding);
            const ImVec2 f0 = vertical ? ImVec2(p0.x, p1.y - (p1.y - p0.y) * t) : p0;
            const ImVec2 f1 = vertical ? p1 : ImVec2(p0.x + (p1.x - p0.x) * t, p1.y);
            if (t > 0) {
                Rgba a = ACCENT;
                a.a = alpha;
                ShadedBox(list, f0, f1, rounding, Lighten(a, 0.2f), Lighten(a, -0.15f));
            }
            if (slider->interactable) {
                const ImVec2 knob =
                    vertical ? ImVec2((p0.x + p1.x) / 2, f0.y) : ImVec2(f1.x, (p0.y + p1.y) / 2);
                list.AddCircleFilled(ImVec2(knob.x, knob.y + thickness * 0.12f), thickness * 0.72f,
                                     ToU32({0, 0, 0, 0.3f * alpha}));
                list.AddCircleFilled(knob, thickness * 0.7f, ToU32({1, 1, 1, alpha}));
            }
        }

        // Pictures: a ball over its name, the logo instead of its text.
        const engine::RectBox::Rect textBox = TextBoxOf(object, r);
        bool textDrawn = false;
        if (look && look->model.starts_with(BALL_MODEL)) {
            const bool centred = CentredItem(object);
            const float radius = std::min(r.width, r.height * 0.75f) * (centred ? 0.42f : 0.3f);
            const ImVec2 centre((p0.x + p1.x) / 2, p0.y + (p1.y - p0.y) * 0.4f);
            const float yaw = centred ? float(now) * BALL_TURN_SPEED : 0.6f;
            DrawBallPicture(list, centre, radius, BallLookOf(look->model.substr(BALL_MODEL.size())), yaw,
                            alpha * (centred ? 1.0f : 0.6f));
            // A neighbour peeks in at the list's edge: its name would show cut off there.
            textDrawn = !centred;
        } else if (look && look->model == "logo") {
            if (const auto* text = object.GetComponent<engine::Text>(); text && text->enabled())
                DrawLogo(list, fonts_.display, p0, p1, text->text.c_str(), float(now) * BALL_TURN_SPEED,
                         alpha);
            textDrawn = true;
        }

        if (const auto* text = object.GetComponent<engine::Text>();
            text && text->enabled() && !text->text.empty() && !textDrawn) {
            const ImVec2 t0 = topLeft(textBox);
            const TextFace face = FaceOf(fonts_, object, *text, uiScale);
            ImFont* font = face.font;
            const TextBlock block =
                LayOutText(*font, face.shown, face.size, t0.x, t0.y, textBox.width, textBox.height);
            const float size = block.size;
            engine::Color seen = text->color;
            seen.a = std::max(seen.a, reveal);
            const ImU32 colour = ToU32(Tinted(seen, alpha, flash));
            const ImU32 shadow = ToU32({0, 0, 0, 0.45f * seen.a * alpha});
            // Over the room a dark rim all round keeps the text readable on any background.
            const bool rimmed = OnTheRoom(object);
            const ImU32 rim = ToU32({0, 0, 0, 0.6f * seen.a * alpha});
            float y = block.top;
            const float offset = std::max(1.0f, size * 0.05f);
            for (const TextLine& line : block.lines) {
                const ImVec2 at(line.x, y);
                if (rimmed)
                    for (const ImVec2 d : {ImVec2(-1, 0), ImVec2(1, 0), ImVec2(0, -1), ImVec2(0, 1)})
                        list.AddText(font, size, ImVec2(at.x + d.x * offset, at.y + d.y * offset), rim,
                                     line.text.c_str());
                list.AddText(font, size, ImVec2(at.x + offset, at.y + offset), shadow, line.text.c_str());
                list.AddText(font, size, at, colour, line.text.c_str());
                y += size;
            }
        }

        // A button without a backdrop of its own that cannot be pressed yet is greyed out.
        if (button && !button->interactable && !(image && image->enabled()))
            list.AddRectFilled(p0, p1, ToU32({0.2f, 0.2f, 0.2f, 0.55f * alpha}));
    }
    while (!clips.empty()) {
        list.PopClipRect();
        clips.pop_back();
    }
    textures_.Collect();
}

} // namespace dribbix::play
