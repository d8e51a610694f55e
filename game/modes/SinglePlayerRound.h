#pragma once
// What the Adventure and the Free Style rounds do alike: their one-time panels and the control that
// restarts the AR session.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string_view>

namespace engine {
class Engine;
}

namespace game {

/// When the stored flag under key is 0: stores 1, shows the panel (if any) and answers true.
bool ShowPanelOnce(std::u16string_view key, const engine::Ref<engine::GameObject>& panel);
/// The wind information, once per install, when the scene's hoop has wind (windForce above 0).
void ShowWindInfoOnce(engine::Engine& engine, const engine::Ref<engine::GameObject>& windInfoPanel);
/// Asks the AR system selector to restart the AR session (logged when there is none); the round then
/// waits while the player places the hoop again.
void ResetARSession(engine::Engine& engine);

} // namespace game
