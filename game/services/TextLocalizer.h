#pragma once
// Player-facing texts from the localisation table. TextLocalizer is put on a text object of a panel
// whose text never changes (a title, a button label); code that builds a text calls LocalizedText.
#include "engine/core/Component.h"

#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace game {

/// The text of key from the localisation service; the key itself when no service was provided
/// (logged once).
std::string LocalizedText(engine::Engine& engine, std::string_view key);

/// Sets the engine::Text on its object to the text of key when the object is first shown.
class TextLocalizer : public engine::Component {
public:
    std::string key;
    void Awake() override;
};

} // namespace game
