#pragma once
// Retained user-interface model, headless: the game sets texts, images, values and activation; the
// front end draws it, tests read it. Layout: a RectTransform-like box on every widget object, in
// anchors (0..1 of the parent box) plus pixel offsets; the canvas's box is the screen (a centred
// portrait column of it on a wide screen).
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Camera;
struct Screen;

/// Layout box of a UI object. An object without one fills its parent's box.
class RectBox : public Component {
public:
    glm::vec2 anchorMin{0.0f}, anchorMax{1.0f}; ///< of the parent box
    glm::vec2 offsetMin{0.0f}, offsetMax{0.0f}; ///< pixels added to the anchored corners
    /// The box in screen pixels (origin bottom left), computed from the parents up to the canvas.
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
    };
    Rect ScreenRect() const;
    /// The box a canvas lays its widgets out in: the whole screen, or on a screen wider than a phone's
    /// portrait shape (1080 × 2340) a column of that shape at its centre, so nothing stretches.
    static Rect CanvasRect(const Screen& screen);
};

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera; ///< for ScreenSpaceCamera
    int sortingOrder = 0;
};

/// An RGBA8 picture, row-major from the top row.
struct Texture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::string name;
};

struct Sprite {
    std::shared_ptr<const Texture> texture;
    bool pointFilter = false; ///< draw without smoothing (a QR code stays sharp)
};

class Image : public Component {
public:
    Sprite sprite;
    Color color = Color::White();
    /// 0..1 for filled images (bars).
    float fillAmount = 1.0f;
    bool raycastTarget = true;
};

class Text : public Component {
public:
    std::string text;
    Color color = Color::White();
    float fontSize = 36; ///< pixels at the reference screen
};

/// How the window front end dresses a widget. Presentation only: no game logic reads it, and a
/// headless run ignores it.
class WidgetLook : public Component {
public:
    /// Name of an icon drawn with the widget ("settings", "star", "lock", ...); empty for none.
    std::string icon;
    /// The chosen one of a group (the scene size picked, the ball in the centre).
    bool selected = false;
    /// A dialog: drawn solid with a title bar, dimming what lies beneath it.
    bool modal = false;
    /// A picture the front end draws in the widget's box instead of its plain look: "logo" (the
    /// game's name), or "ball:" and a ball's name (that ball, turning); empty for none.
    std::string model;
};

/// A clickable widget. Click() runs the listeners only while interactable and active.
class Button : public Component {
public:
    bool interactable = true;
    Signal<> onClick;
    /// What the front end, a script or a bot calls on a press. False when nothing was clicked.
    bool Click();
};

/// A slider from minValue to maxValue; the fill is drawn by the value.
class Slider : public Component {
public:
    float minValue = 0, maxValue = 1;
    bool interactable = true;
    float value() const { return value_; }
    /// Clamps into [minValue, maxValue] and notifies onValueChanged when it changed; NaN is refused (logged).
    void SetValue(float v);
    /// 0..1 of the range; 0 for an empty range.
    float normalizedValue() const;
    Signal<float> onValueChanged;
    /// The player let go of the handle (a throw slider acts on this).
    Signal<> onRelease;
    /// What the front end calls when the handle is let go. False while not interactable or inactive.
    bool Release();

private:
    float value_ = 0;
};

/// A window that comes in front of its siblings each time it is shown: a panel opened over others is
/// drawn on top of them and takes the presses in its box.
class ShownOnTop : public Component {
public:
    void OnEnable() override;
};

enum class EventTriggerType { PointerClick, PointerDown, PointerUp, BeginDrag, Drag, EndDrag };

/// Pointer-event entries with listeners, on any UI object.
class EventTrigger : public Component {
public:
    struct Entry {
        EventTriggerType eventID;
        std::shared_ptr<Signal<>> callback = std::make_shared<Signal<>>();
    };
    std::vector<Entry> triggers;
    Entry& Add(EventTriggerType type);
    /// Runs the listeners of every entry of that type. False while inactive or when no entry has it.
    bool Fire(EventTriggerType type);
};

/// Records the animation triggers and states fired on an object, so tests can assert them and the front
/// end can draw a short animation for each.
class Animator : public Component {
public:
    struct Fired {
        std::string name;
        double time;
    };
    /// Records a trigger at the current game time.
    void SetTrigger(const std::string& name);
    /// Records a state jumped to at the current game time.
    void Play(const std::string& state);
    void SetBool(const std::string& name, bool value);
    /// False for a name never set.
    bool GetBool(const std::string& name) const;
    const std::vector<Fired>& fired() const { return fired_; }
    /// Name and game time of the last trigger or state, empty when none.
    const Fired* last() const { return fired_.empty() ? nullptr : &fired_.back(); }
    /// How often the trigger or state was recorded.
    int Count(const std::string& name) const;

private:
    void Record(const std::string& name);
    std::vector<Fired> fired_;
    std::vector<std::pair<std::string, bool>> bools_;
};

/// A horizontally snapping list of items (the ball carousel): the item nearest the centre is the
/// selected one, reported whenever it changes (also while dragging).
class SnapList : public Component {
public:
    int itemCount = 0;
    int selected() const { return selected_; }
    /// Scroll position in items (0 = first item centred); fractional while dragged.
    float position() const { return position_; }
    /// Scrolls to item index (clamped into the list); does nothing on an empty list.
    void SnapTo(int index);
    /// Drags by a number of items' widths (fractional; positive towards later items), kept within the list.
    void Drag(float items);
    /// Lets go: the list settles on the selected item.
    void Release();
    Signal<int> onSelected;

private:
    void Select(int index);
    int selected_ = 0;
    float position_ = 0;
};

} // namespace engine
