#include "apps/play/UiPainter.h"

#include "apps/play/TextLayout.h"
#include "apps/play/TextureCache.h"
#include "apps/play/UiAnimation.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <imgui.h>
#include <string>

namespace dribbix::play {
namespace {

struct Effect {
    int depth;
    engine::RectBox::Rect rect; // of the animated widget
    AnimationLook look;
};

struct Clip {
    int depth;
};

ImU32 ToImColor(const engine::Color& c, float alpha, const glm::vec4& flash) {
    const float r = c.r + (flash.r - c.r) * flash.a;
    const float g = c.g + (flash.g - c.g) * flash.a;
    const float b = c.b + (flash.b - c.b) * flash.a;
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(r, 0.0f, 1.0f), std::clamp(g, 0.0f, 1.0f),
                                                 std::clamp(b, 0.0f, 1.0f),
                                                 std::clamp(c.a * alpha, 0.0f, 1.0f)));
}

} // namespace

void UiPainter::Draw(const engine::Engine& engine, const std::vector<engine::UiElement>& elements,
                     ImDrawList& list) {
    const engine::Screen& screen = engine.screen();
    const float height = float(screen.height);
    const float uiScale = UiScale(screen);
    const double now = engine.time().time;
    auto topLeft = [&](const engine::RectBox::Rect& r) { return ImVec2(r.x, height - (r.y + r.height)); };
    auto bottomRight = [&](const engine::RectBox::Rect& r) { return ImVec2(r.x + r.width, height - r.y); };

    std::vector<Effect> effects;
    std::vector<Clip> clips;
    for (const engine::UiElement& e : elements) {
        while (!effects.empty() && effects.back().depth >= e.depth)
            effects.pop_back();
        while (!clips.empty() && clips.back().depth >= e.depth) {
            list.PopClipRect();
            clips.pop_back();
        }
        const engine::GameObject& object = *e.object;
        if (const auto* animator = object.GetComponent<engine::Animator>();
            animator && animator->isActiveAndEnabled()) {
            if (const auto* last = animator->last()) {
                const double age = now - last->time;
                if (age >= 0 && age < AnimationSeconds(last->name))
                    effects.push_back({e.depth, e.rect, LookAt(last->name, age)});
            }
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
            list.PushClipRect(p0, p1, true);
            clips.push_back({e.depth});
        }

        if (const auto* image = object.GetComponent<engine::Image>(); image && image->enabled()) {
            const float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
            const ImVec2 fillEnd(p0.x + (p1.x - p0.x) * fill, p1.y);
            const ImU32 colour = ToImColor(image->color, alpha, flash);
            const unsigned texture = textures_.Get(image->sprite.texture, image->sprite.pointFilter);
            if (fill > 0) {
                if (texture)
                    list.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)), p0, fillEnd,
                                  ImVec2(0, 0), ImVec2(fill, 1), colour);
                else
                    list.AddRectFilled(p0, fillEnd, colour);
            }
        }

        if (const auto* slider = object.GetComponent<engine::Slider>(); slider && slider->enabled()) {
            const bool vertical = r.height > r.width;
            const float t = slider->normalizedValue();
            const float thickness = vertical ? r.width : r.height;
            const float rounding = thickness * 0.5f;
            list.AddRectFilled(p0, p1, ToImColor({0.1f, 0.1f, 0.12f, 0.55f}, alpha, glm::vec4(0.0f)),
                               rounding);
            const ImVec2 f0 = vertical ? ImVec2(p0.x, p1.y - (p1.y - p0.y) * t) : p0;
            const ImVec2 f1 = vertical ? p1 : ImVec2(p0.x + (p1.x - p0.x) * t, p1.y);
            if (t > 0)
                list.AddRectFilled(f0, f1, ToImColor({1.0f, 0.55f, 0.1f, 1.0f}, alpha, flash), rounding);
            if (slider->interactable) {
                const ImVec2 knob =
                    vertical ? ImVec2((p0.x + p1.x) / 2, f0.y) : ImVec2(f1.x, (p0.y + p1.y) / 2);
                list.AddCircleFilled(knob, thickness * 0.7f, ToImColor(engine::Color::White(), alpha, flash));
            }
        }

        if (const auto* text = object.GetComponent<engine::Text>();
            text && text->enabled() && !text->text.empty()) {
            const TextBlock block =
                LayOutText(*font_, text->text, text->fontSize * uiScale, p0.x, p0.y, r.width, r.height);
            engine::Color shown = text->color;
            shown.a = std::max(shown.a, reveal);
            const ImU32 colour = ToImColor(shown, alpha, flash);
            const ImU32 shadow = ToImColor({0, 0, 0, 0.45f * shown.a}, alpha, glm::vec4(0.0f));
            float y = block.top;
            const float offset = std::max(1.0f, block.size * 0.05f);
            for (const TextLine& line : block.lines) {
                const ImVec2 at(line.x, y);
                list.AddText(font_, block.size, ImVec2(at.x + offset, at.y + offset), shadow,
                             line.text.c_str());
                list.AddText(font_, block.size, at, colour, line.text.c_str());
                y += block.size;
            }
        }

        // A button that cannot be pressed yet is greyed out.
        if (const auto* button = object.GetComponent<engine::Button>(); button && !button->interactable)
            list.AddRectFilled(p0, p1, ToImColor({0.2f, 0.2f, 0.2f, 0.55f}, alpha, glm::vec4(0.0f)));
    }
    while (!clips.empty()) {
        list.PopClipRect();
        clips.pop_back();
    }
    textures_.Collect();
}

} // namespace dribbix::play
