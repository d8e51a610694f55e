/*
 * Both functions only describe an entity, as an object name and a builder that adds the behaviour
 * to the root it is handed; calling them creates no object.
 */
#include "game/scenes/NetworkEntityTemplates.h"

#include "engine/core/GameObject.h"
#include "game/multiplayer/AnchorEntityController.h"
#include "game/multiplayer/CharacterBehaviour.h"

namespace game {

engine::Template CharacterTemplate() {
    return {"Character", [](engine::GameObject& root) { root.AddComponent<CharacterBehaviour>(); }};
}

engine::Template CloudAnchorTemplate() {
    return {"CloudAnchor", [](engine::GameObject& root) { root.AddComponent<AnchorEntityController>(); }};
}

} // namespace game
