/*
 * Builds the widgets shared by the play scene's panels, the larger ones out of the smaller. Child
 * makes an object with an anchored box, and labels, buttons, bars and hidden panels add their
 * components to such a box. Dialogs combine a hidden panel with a title, a text and a button. A
 * text key given to a button picks both its label and its icon. Objects are created in the engine
 * under the given parent, and callers get references to wire up further.
 */
#include "game/scenes/play/RoundPanelWidgets.h"

#include "engine/core/Engine.h"
#include "game/modes/PauseMenu.h"
#include "game/scenes/play/ClickAction.h"
#include "game/services/TextLocalizer.h"
#include "game/ui/ButtonDelayedInteractionActivator.h"
#include "game/ui/DialogLook.h"

#include <array>
#include <string>
#include <utility>

namespace game::panels {
namespace {

// Whole seconds a results button waits after its panel is shown.
constexpr int32_t RESULTS_BUTTON_DELAY_SECONDS = 1;

// The icon a button's label carries, by the label's text key; keys not listed get none.
constexpr std::array<std::pair<std::string_view, std::string_view>, 31> BUTTON_ICONS{{
    {"adventure", "play"},
    {"free_style", "ball"},
    {"multiplayer", "users"},
    {"leaderboard", "trophy"},
    {"options", "settings"},
    {"back", "back"},
    {"ok", "check"},
    {"close", "close"},
    {"host_game", "host"},
    {"join_game", "join"},
    {"size_table", "table"},
    {"size_floor", "floor"},
    {"size_outdoor", "outdoor"},
    {"start", "play"},
    {"start_game", "play"},
    {"next_level", "next"},
    {"replay", "replay"},
    {"menu", "home"},
    {"yes", "check"},
    {"no", "close"},
    {"reset_ar", "refresh"},
    {"rate_app", "star"},
    {"share", "share"},
    {"contact_us", "mail"},
    {"air_mode", "plane"},
    {"keep_searching", "search"},
    {"search_help_button", "info"},
    {"try_again", "refresh"},
    {"pause", "pause"},
    {"previous_ball", "chevron_left"},
    {"next_ball", "forward"},
}};

// Scans the table from the top and returns the first match. The returned view points at a string
// literal, so it stays valid for the whole run.
std::string_view ButtonIcon(std::string_view key) {
    for (const auto& [k, icon] : BUTTON_ICONS)
        if (k == key) return icon;
    // An unlisted key gives an empty icon name, not an error.
    return {};
}

} // namespace

engine::GameObject& Child(engine::Engine& engine, engine::GameObject& parent, const char* name,
                          glm::vec2 anchorMin, glm::vec2 anchorMax) {
    // Only the anchors are set here, so a caller that needs a size in pixels adjusts the box's
    // offsets afterwards. Anchors {0.1, 0.36} to {0.9, 0.64} span 80% of the parent's width and
    // 28% of its height.
    auto& object = engine.CreateObject(name, &parent);
    auto& box = object.AddComponent<engine::RectBox>();
    box.anchorMin = anchorMin;
    box.anchorMax = anchorMax;
    return object;
}

engine::GameObject& HiddenPanel(engine::Engine& engine, engine::GameObject& parent, const char* name,
                                glm::vec2 anchorMin, glm::vec2 anchorMax) {
    auto& panel = Child(engine, parent, name, anchorMin, anchorMax);
    panel.AddComponent<engine::Image>().color = DIALOG_COLOR;
    panel.AddComponent<engine::WidgetLook>().modal = true;
    panel.AddComponent<engine::ShownOnTop>();
    // The panel is returned already inactive, so callers fill it while it is hidden, and code that
    // wants it visible has to activate it.
    panel.SetActive(false);
    return panel;
}

engine::Text& DialogTitle(engine::Engine& engine, engine::GameObject& dialog, std::string_view key) {
    return LocalizedLabel(engine, dialog, "Title", key, {0.05f, 0.86f}, {0.95f, 0.97f}, 56);
}

engine::GameObject& InfoPanel(engine::Engine& engine, engine::GameObject& canvas, const char* name,
                              std::string_view titleKey, std::string_view textKey, std::function<void()> onOk,
                              const char* okName) {
    auto& panel = HiddenPanel(engine, canvas, name, {0.08f, 0.28f}, {0.92f, 0.72f});
    DialogTitle(engine, panel, titleKey);
    LocalizedLabel(engine, panel, "Text", textKey, {0.05f, 0.3f}, {0.95f, 0.83f}, 40);
    engine::Ref<engine::GameObject> self(&panel);
    // The callback is moved into the click action, which outlives this call. It still runs if the
    // panel no longer exists, and an empty one is skipped because calling an empty std::function
    // throws.
    ActionButton(engine, panel, okName, "ok", {0.25f, 0.06f}, {0.75f, 0.25f}, [self, onOk = std::move(onOk)] {
        if (auto* p = self.get()) p->SetActive(false);
        if (onOk) onOk();
    });
    return panel;
}

engine::Button& PauseButton(engine::Engine& engine, engine::GameObject& playPanel) {
    // The pause menu is looked up at each click, so it may be created after this button; without
    // one the click does nothing. The engine is captured by reference and must outlive the button.
    return ActionButton(engine, playPanel, "PauseButton", "pause", {0.03f, 0.02f}, {0.26f, 0.07f}, [&engine] {
        if (auto* menu = engine.FindObjectOfType<PauseMenu>()) menu->Pause();
    });
}

void ClickableAfterADelay(engine::Button& button) {
    // Switched off at once, so the button does not start out clickable; the activator is given the
    // delay.
    button.interactable = false;
    button.gameObject().AddComponent<ButtonDelayedInteractionActivator>().delayTimeToActivateButton =
        RESULTS_BUTTON_DELAY_SECONDS;
}

void BelowTheCountdown(engine::GameObject& panel) {
    // Replaces the anchors the panel was built with, leaving it between 9% and 41% of its parent's
    // height. A panel without a box is left as it is.
    if (auto* box = panel.GetComponent<engine::RectBox>()) {
        box->anchorMin = {0.08f, 0.09f};
        box->anchorMax = {0.92f, 0.41f};
    }
}

engine::Text& Label(engine::Engine& engine, engine::GameObject& parent, const char* name, glm::vec2 anchorMin,
                    glm::vec2 anchorMax, float fontSize) {
    auto& text = Child(engine, parent, name, anchorMin, anchorMax).AddComponent<engine::Text>();
    text.fontSize = fontSize;
    return text;
}

engine::Text& LocalizedLabel(engine::Engine& engine, engine::GameObject& parent, const char* name,
                             std::string_view key, glm::vec2 anchorMin, glm::vec2 anchorMax, float fontSize) {
    auto& text = Label(engine, parent, name, anchorMin, anchorMax, fontSize);
    // The text itself is left unset here; the localizer on the same object is given the key.
    text.gameObject().AddComponent<TextLocalizer>().key = std::string(key);
    return text;
}

engine::Button& ActionButton(engine::Engine& engine, engine::GameObject& parent, const char* name,
                             std::string_view key, glm::vec2 anchorMin, glm::vec2 anchorMax,
                             std::function<void()> action) {
    // The image, button, click action and look all sit on one object, and the label is a child
    // stretched over the whole of it. The key serves twice, for the label's text and for the icon
    // lookup, so a new key needs an entry in the icon table only if it should show an icon.
    auto& object = Child(engine, parent, name, anchorMin, anchorMax);
    object.AddComponent<engine::Image>().color = {0.95f, 0.55f, 0.15f, 1.0f};
    auto& button = object.AddComponent<engine::Button>();
    object.AddComponent<ClickAction>(std::move(action));
    object.AddComponent<engine::WidgetLook>().icon = std::string(ButtonIcon(key));
    LocalizedLabel(engine, object, "Label", key, {0, 0}, {1, 1}, 40);
    return button;
}

engine::Button& ScreenButton(engine::Engine& engine, engine::GameObject& panel, const char* name,
                             std::string_view key, glm::vec2 screenMin, glm::vec2 screenMax,
                             std::function<void()> action) {
    // Only the anchors are read, so the panel has to be a direct child of the full-screen canvas
    // and its pixel offsets are not accounted for. A panel without a box counts as covering the
    // whole screen.
    const auto* box = panel.GetComponent<engine::RectBox>();
    const glm::vec2 origin = box ? box->anchorMin : glm::vec2(0.0f);
    const glm::vec2 size = box ? box->anchorMax - box->anchorMin : glm::vec2(1.0f);
    // Turns screen fractions into fractions of the panel, which may fall outside 0..1. For a panel
    // on the strip band, 0.04 to 0.96 across and 0.895 to 0.985 up, the foot button's x of 0.25
    // becomes (0.25 - 0.04) / 0.92 = 0.228, and its y of 0.008 becomes (0.008 - 0.895) / 0.09 =
    // -9.86, far below the panel. The panel's anchors must differ on both axes, or this divides by
    // zero.
    return ActionButton(engine, panel, name, key, (screenMin - origin) / size, (screenMax - origin) / size,
                        std::move(action));
}

engine::Text& Logo(engine::Engine& engine, engine::GameObject& parent, glm::vec2 anchorMin,
                   glm::vec2 anchorMax) {
    // The product name, the same in every language.
    auto& text = Label(engine, parent, "Logo", anchorMin, anchorMax, 150);
    text.text = "Dribbix";
    text.gameObject().AddComponent<engine::WidgetLook>().model = "logo";
    return text;
}

engine::GameObject& Bar(engine::Engine& engine, engine::GameObject& parent, const char* name,
                        glm::vec2 anchorMin, glm::vec2 anchorMax, engine::Color fill) {
    auto& frame = Child(engine, parent, name, anchorMin, anchorMax);
    frame.AddComponent<engine::Image>().color = {0.2f, 0.2f, 0.2f, 0.8f};
    // The fill starts out covering the whole frame, so a new bar looks full. "TimeBar" gets a
    // child named "TimeBarFill"; the temporary string behind c_str() lives until the Child call
    // has returned.
    auto& bar = Child(engine, frame, (std::string(name) + "Fill").c_str(), {0, 0}, {1, 1});
    bar.AddComponent<engine::Image>().color = fill;
    return bar;
}

} // namespace game::panels
