/*
 * Maps the numeric ids of networked entity kinds to a name, a state type and the scene template
 * that builds the object. One table holds the names and state types, and a row's position gives
 * its id, so the rows must stay in the order of the EntityTemplates enum. Spawning checks the id
 * against the table, finds the template by name or by kind, and then instantiates it.
 */
#include "game/multiplayer/EntityTemplates.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/BallType.h"
#include "game/core/LevelNames.h"
#include "game/multiplayer/NetworkSchema.h"
#include "game/scenes/BallTemplates.h"
#include "game/scenes/BonusTemplate.h"
#include "game/scenes/HoopTemplates.h"
#include "game/scenes/NetworkEntityTemplates.h"
#include "game/scenes/SelfTemplate.h"

#include <array>

namespace game {
namespace {

struct TemplateRow {
    const char* name;
    int state;
};

// By id, from 1.
constexpr std::array<TemplateRow, ENTITY_TEMPLATE_COUNT> TEMPLATES{{
    {"Classic", TypeNumbers::BallState},
    {"Creamy", TypeNumbers::BallState},
    {"Fury", TypeNumbers::BallState},
    {"Ice", TypeNumbers::BallState},
    {"Mighty", TypeNumbers::BallState},
    {"Toxic", TypeNumbers::BallState},
    {"BeachTorvelRoot", TypeNumbers::HoopState},
    {"BeachRoot", TypeNumbers::HoopState},
    {"BeachSeniorRoot", TypeNumbers::HoopState},
    {"ClassicTorvelRoot", TypeNumbers::HoopState},
    {"ClassicRoot", TypeNumbers::HoopState},
    {"ClassicSeniorRoot", TypeNumbers::HoopState},
    {"ForestTorvelRoot", TypeNumbers::HoopState},
    {"ForestRoot", TypeNumbers::HoopState},
    {"ForestSeniorRoot", TypeNumbers::HoopState},
    {"HalloweenTorvelRoot", TypeNumbers::HoopState},
    {"HalloweenRoot", TypeNumbers::HoopState},
    {"HalloweenSeniorRoot", TypeNumbers::HoopState},
    {"WinterTorvelRoot", TypeNumbers::HoopState},
    {"WinterRoot", TypeNumbers::HoopState},
    {"WinterSeniorRoot", TypeNumbers::HoopState},
    {"Character", TypeNumbers::Character},
    {"CloudAnchor", TypeNumbers::AnchorState},
    {"Bonus", TypeNumbers::BonusState},
    {"Self", TypeNumbers::SelfState},
}};

// Ids start at 1, so 0 and negative numbers are outside the table. The lookups test this before
// indexing with id - 1.
bool InTable(int id) {
    return id >= 1 && id <= ENTITY_TEMPLATE_COUNT;
}

// The scene template that builds the kind.
engine::Template SceneTemplate(int id) {
    // The id must already have passed InTable, because the branches below index TEMPLATES with id
    // - 1 unchecked.
    const auto kind = EntityTemplates(id);
    // Balls are matched by name, so a ball template renamed without its row is no longer found;
    // the code then falls through to the switch and returns an empty template.
    if (id <= int(EntityTemplates::Toxic))
        for (const engine::Template& ball : AllBallTemplates())
            if (ball.name == TEMPLATES[size_t(id - 1)].name) return ball;
    // A hoop's id does not give its level, so the hoop of each level is built in turn until one
    // has the row's name. For id 7 that name is TEMPLATES[6], "BeachTorvelRoot". The loop's bounds
    // have to enclose every level whose hoop is in the table.
    if (id >= int(EntityTemplates::BeachTorvelRoot) && id <= int(EntityTemplates::WinterSeniorRoot))
        for (int level = int(LevelNames::LEVEL_CLASSIC_JUNIOR); level <= int(LevelNames::LEVEL_BEACH_TORVEL);
             ++level) {
            engine::Template hoop = HoopTemplate(LevelNames(level));
            if (hoop.name == TEMPLATES[size_t(id - 1)].name) return hoop;
        }
    switch (kind) {
    case EntityTemplates::Character:
        return CharacterTemplate();
    case EntityTemplates::CloudAnchor:
        return CloudAnchorTemplate();
    case EntityTemplates::Bonus:
        return BonusTemplate();
    case EntityTemplates::Self:
        return SelfTemplate();
    default:
        return {};
    }
}

} // namespace

std::string_view EntityTemplateName(int templateId) {
    return InTable(templateId) ? TEMPLATES[size_t(templateId - 1)].name : "";
}

std::optional<int> EntityTemplateIdOf(const engine::Template& tpl) {
    // The inverse of EntityTemplateName: "Ice" sits at index 3 and so gives id 4. A template whose
    // name is not in the table gives no id.
    for (size_t i = 0; i < TEMPLATES.size(); ++i)
        if (tpl.name == TEMPLATES[i].name) return int(i) + 1;
    return std::nullopt;
}

int EntityTemplateState(int templateId) {
    return InTable(templateId) ? TEMPLATES[size_t(templateId - 1)].state : 0;
}

engine::GameObject* SpawnEntityObject(engine::Engine& engine, int templateId, const glm::vec3& position,
                                      const glm::quat& rotation) {
    engine::Template tpl = InTable(templateId) ? SceneTemplate(templateId) : engine::Template{};
    // Catches both an id outside the table and an id whose template was not found, so callers must
    // be ready for null.
    if (!tpl) {
        engine::Log::Error("No scene template builds entity template " + std::to_string(templateId));
        return nullptr;
    }
    engine::GameObject& object = engine.Instantiate(tpl, position, rotation);
    // The player characters have to survive scene loads, as the registry that lists them does; the
    // other kinds are not given this protection here.
    if (templateId == int(EntityTemplates::Character)) engine.DontDestroyOnLoad(object);
    return &object;
}

} // namespace game
