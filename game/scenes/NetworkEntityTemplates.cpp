#include "game/scenes/NetworkEntityTemplates.h"

#include "engine/core/GameObject.h"

namespace game {

engine::Template CharacterTemplate() {
    return {"Character", [](engine::GameObject&) {}};
}

engine::Template CloudAnchorTemplate() {
    return {"CloudAnchor", [](engine::GameObject&) {}};
}

} // namespace game
