#pragma once
// Draws the interface model with Dear ImGui draw lists: dialogs as solid cards with a title bar over a
// dimmed screen, buttons as rounded shaded keys with an icon (pressed, selected and disabled looks),
// icon images (stars, locks), texts in the text or display face, sliders, snapping lists clipped to
// their box, and the short animations the game fires on Animators. Dialogs and icons ease in when
// they appear.
#include "apps/play/UiFonts.h"
#include "engine/ui/UiLayout.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

struct ImDrawList;

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace dribbix::play {

class TextureCache;

class UiPainter {
public:
    /// Font sizes are given for a 1080 × 2340 screen.
    static constexpr float REFERENCE_WIDTH = 1080, REFERENCE_HEIGHT = 2340;
    /// Seconds a dialog takes to slide and fade in.
    static constexpr double APPEAR_SECONDS = 0.22;
    /// A strip the player looks past into the room (a plain image with a look but no icon, model or
    /// dialog) is drawn this opaque, whatever its colour's alpha.
    static constexpr float STRIP_OPACITY = 0.86f;

    UiPainter(TextureCache& textures, const UiFonts& fonts) : textures_(textures), fonts_(fonts) {}

    /// Seconds a hidden dialog takes to fade and sink away.
    static constexpr double LEAVE_SECONDS = 0.16;

    /// Starts a frame; pressed is the widget held under the pointer (null when none).
    void BeginFrame(const engine::Engine& engine, const engine::GameObject* pressed);
    /// Draws the elements in order; screen pixels become draw-list pixels with y flipped.
    void Draw(const engine::Engine& engine, const std::vector<engine::UiElement>& elements, ImDrawList& list);
    /// Draws the dialogs hidden a moment ago as they fade away; after the frame's last Draw.
    void DrawLeaving(const engine::Engine& engine, ImDrawList& list);

private:
    struct BaseEffect;
    void DrawElements(const engine::Engine& engine, const std::vector<engine::UiElement>& elements,
                      ImDrawList& list, const BaseEffect* leaving);
    // Game time at which the object was first drawn in its current stretch of being shown.
    double ShownSince(engine::GameObject& object, double now);

    TextureCache& textures_;
    UiFonts fonts_;
    const engine::GameObject* pressed_ = nullptr;
    struct Shown {
        double since = 0;
        int64_t lastFrame = 0;
        engine::GameObject* object = nullptr; // only touched while the engine has its id alive
    };
    std::unordered_map<uint64_t, Shown> shown_; // by object id
    struct Leaving {
        uint64_t id = 0;
        engine::GameObject* object = nullptr;
        double since = 0;
    };
    std::vector<Leaving> leaving_;
    int64_t frame_ = 0;
};

} // namespace dribbix::play
