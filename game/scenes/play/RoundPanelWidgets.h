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
/// The game's name drawn as its logo.
engine::Text& Logo(engine::Engine& engine, engine::GameObject& parent, glm::vec2 anchorMin,
                   glm::vec2 anchorMax);
/// A bar frame with its fill child "<name>Fill", whose horizontal scale the round sets. Returns the fill.
engine::GameObject& Bar(engine::Engine& engine, engine::GameObject& parent, const char* name,
                        glm::vec2 anchorMin, glm::vec2 anchorMax, engine::Color fill);

} // namespace game::panels
