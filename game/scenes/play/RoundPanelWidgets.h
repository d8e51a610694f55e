#pragma once
// Small builders for the widgets of the round panels: boxes by anchors, texts, bars and buttons.
#include "engine/ui/Widgets.h"

#include <functional>
#include <glm/vec2.hpp>
#include <string_view>

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace game::panels {

/// A child laid out in the anchors of its parent (0..1).
engine::GameObject& Child(engine::Engine& engine, engine::GameObject& parent, const char* name,
                          glm::vec2 anchorMin, glm::vec2 anchorMax);
/// A dialog with a solid dark backdrop, hidden until shown; each time it is shown it comes in front of
/// its siblings.
engine::GameObject& HiddenPanel(engine::Engine& engine, engine::GameObject& parent, const char* name,
                                glm::vec2 anchorMin, glm::vec2 anchorMax);
/// Moves a panel shown together with the countdown (the wind information) below it, so the countdown's
/// number is not drawn over its text.
void BelowTheCountdown(engine::GameObject& panel);
/// The title of a dialog in its title bar at the top of it.
engine::Text& DialogTitle(engine::Engine& engine, engine::GameObject& dialog, std::string_view key);
/// A hidden information dialog: a title, a text and its OK control; onOk (if any) runs after the panel is
/// hidden.
engine::GameObject& InfoPanel(engine::Engine& engine, engine::GameObject& canvas, const char* name,
                              std::string_view titleKey, std::string_view textKey, std::function<void()> onOk,
                              const char* okName = "OkButton");
/// The round's on-screen way out (the phone may have no back key): opens the pause panel.
engine::Button& PauseButton(engine::Engine& engine, engine::GameObject& playPanel);
/// Holds a results button back for a second after each showing of its panel, so a tap meant for the
/// last throw does not press it.
void ClickableAfterADelay(engine::Button& button);
/// A text the code fills.
engine::Text& Label(engine::Engine& engine, engine::GameObject& parent, const char* name, glm::vec2 anchorMin,
                    glm::vec2 anchorMax, float fontSize = 44);
/// A text filled from the localisation table by key when first shown.
engine::Text& LocalizedLabel(engine::Engine& engine, engine::GameObject& parent, const char* name,
                             std::string_view key, glm::vec2 anchorMin, glm::vec2 anchorMax,
                             float fontSize = 44);
/// A button with a localised label (and the icon that goes with its key) that runs action on click.
engine::Button& ActionButton(engine::Engine& engine, engine::GameObject& parent, const char* name,
                             std::string_view key, glm::vec2 anchorMin, glm::vec2 anchorMax,
                             std::function<void()> action);
/// A button like ActionButton on a panel that lies on the full-screen canvas, placed in fractions of
/// the screen rather than of the panel.
engine::Button& ScreenButton(engine::Engine& engine, engine::GameObject& panel, const char* name,
                             std::string_view key, glm::vec2 screenMin, glm::vec2 screenMax,
                             std::function<void()> action);
/// The instruction strips' band at the top of the screen (fractions of it), and the band at its foot for
/// a strip's own control: the ball choice that shows with the multiplayer strips keeps clear of both.
inline constexpr glm::vec2 STRIP_MIN{0.04f, 0.895f}, STRIP_MAX{0.96f, 0.985f};
inline constexpr glm::vec2 FOOT_BUTTON_MIN{0.25f, 0.008f}, FOOT_BUTTON_MAX{0.75f, 0.068f};
/// The game's name drawn as its logo.
engine::Text& Logo(engine::Engine& engine, engine::GameObject& parent, glm::vec2 anchorMin,
                   glm::vec2 anchorMax);
/// A bar frame with its fill child "<name>Fill", whose horizontal scale the round sets. Returns the fill.
engine::GameObject& Bar(engine::Engine& engine, engine::GameObject& parent, const char* name,
                        glm::vec2 anchorMin, glm::vec2 anchorMax, engine::Color fill);

} // namespace game::panels
