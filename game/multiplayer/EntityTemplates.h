#pragma once
// The kinds of entity that can be created over the network, by template id, and this phone's builder of
// each kind's object. Balls, hoops, the bonus and the self object are known by the name of the scene
// template that builds them; the character and the cloud anchor by id.
#include "platform/net/NetSchema.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string_view>

namespace engine {
class Engine;
class GameObject;
struct Template;
} // namespace engine

namespace game {

enum class EntityTemplates : int {
    Classic = 1,
    Creamy = 2,
    Fury = 3,
    Ice = 4,
    Mighty = 5,
    Toxic = 6,
    BeachTorvelRoot = 7,
    BeachRoot = 8,
    BeachSeniorRoot = 9,
    ClassicTorvelRoot = 10,
    ClassicRoot = 11,
    ClassicSeniorRoot = 12,
    ForestTorvelRoot = 13,
    ForestRoot = 14,
    ForestSeniorRoot = 15,
    HalloweenTorvelRoot = 16,
    HalloweenRoot = 17,
    HalloweenSeniorRoot = 18,
    WinterTorvelRoot = 19,
    WinterRoot = 20,
    WinterSeniorRoot = 21,
    Character = 22,
    CloudAnchor = 23,
    Bonus = 24,
    Self = 25,
};

inline constexpr int ENTITY_TEMPLATE_COUNT = 25;

/// The template's name ("Classic", "BeachTorvelRoot", ..., "Self"); empty for an id outside the table.
std::string_view EntityTemplateName(int templateId);
/// The id of a scene template that carries one (by its name); none for any other template.
std::optional<int> EntityTemplateIdOf(const engine::Template& tpl);
/// The state type number the entities of the template carry; 0 for an id outside the table.
int EntityTemplateState(int templateId);

/// Builds this phone's object of the template at the pose (world space); null (logged) for an id
/// outside the table.
engine::GameObject* SpawnEntityObject(engine::Engine& engine, int templateId, const glm::vec3& position,
                                      const glm::quat& rotation);

} // namespace game
