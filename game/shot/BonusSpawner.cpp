#include "game/shot/BonusSpawner.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/GameStateTracker.h"
#include "game/hoop/Hoop.h"
#include "game/shot/BonusBehaviour.h"
#include "game/shot/ShotNetworking.h"

namespace game {

void BonusSpawner::TryCreatingBonus(engine::Engine& engine, int32_t currentTimeInt, int32_t totalTime,
                                    const engine::Template& bonus) {
    const int32_t count = GameStateTracker::gameMode == GameMode::Adventure ? 2 : 3;
    const int32_t interval = totalTime / (count + 1);
    if (interval <= 0) return;
    for (int32_t k = 1; k <= count; ++k)
        if (currentTimeInt == k * interval) {
            CreateBonus(engine, bonus);
            return;
        }
}

engine::GameObject* BonusSpawner::CreateBonus(engine::Engine& engine, const engine::Template& bonus) {
    if (GameStateTracker::gameMode == GameMode::Client) return nullptr;
    if (!bonus) {
        engine::Log::Warning("No bonus template; no bonus created");
        return nullptr;
    }
    auto* hoop = engine.FindObjectOfType<Hoop>();
    if (!hoop) {
        engine::Log::Warning("No hoop in the scene; no bonus created");
        return nullptr;
    }
    const glm::vec3 point = GetRandomPoint(engine, -2.0f, 2.0f, 1.0f, 2.5f, 1.5f, 5.0f);
    // On the host the bonus is an entity of the session, so that every phone sees it. The other phones
    // place their copies where it was made and scale them as its attach step scales it here, so it is
    // made at its spot; the spot is in the hoop's axes and scale (the offset follows the scene size).
    engine::GameObject* entity = nullptr;
    if (IsMultiplayer(GameStateTracker::gameMode))
        if (ShotNetworking* networking = RunningShotNetworking(engine))
            entity = networking->CreateEntity(bonus, hoop->transform().TransformPoint(point),
                                              glm::quat(1, 0, 0, 0));
    engine::GameObject& created = entity ? *entity : engine.Instantiate(bonus);
    if (auto* behaviour = created.GetComponent<BonusBehaviour>()) behaviour->SetKind(GenerateBonusId(engine));

    created.SetParent(&hoop->gameObject(), true);
    created.transform().localPosition = point;
    if (!entity) created.transform().localScale *= GameStateTracker::sceneSize;
    created.SetName("Bonus");
    engine::Log::Info("Bonus created");
    return &created;
}

glm::vec3 BonusSpawner::GetRandomPoint(engine::Engine& engine, float minX, float maxX, float minY, float maxY,
                                       float minZ, float maxZ) {
    const float x = engine.random().Range(minX, maxX);
    const float y = engine.random().Range(minY, maxY);
    const float z = engine.random().Range(minZ, maxZ);
    return {x, y, z};
}

int32_t BonusSpawner::GenerateBonusId(engine::Engine& engine) {
    static constexpr int32_t SINGLE_PLAYER[] = {POINTS_ID, TIME_ID, COMBO_ID};
    static constexpr int32_t MULTIPLAYER[] = {POINTS_ID, SMOKE_ID, COMBO_ID};
    const int pick = engine.random().Range(0, 3);
    return IsMultiplayer(GameStateTracker::gameMode) ? MULTIPLAYER[pick] : SINGLE_PLAYER[pick];
}

} // namespace game
