/*
 * Puts the host's shared objects on the network and takes them off again. SpawnAnchor creates the
 * anchor entity, starts a task that waits for its controller and hands it the local anchor, then
 * creates the hoop. The entities are remembered by network id and looked up at each use, so one
 * that has gone is found as null instead of leaving a stale pointer. RemoveSharedObjects clears
 * those ids for the next placement.
 */
#include "game/multiplayer/AnchorSpawner.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ar/ARAnchor.h"
#include "game/core/GameStateTracker.h"
#include "game/multiplayer/AnchorEntityController.h"
#include "game/multiplayer/EntityTemplates.h"
#include "game/shot/ShotNetworking.h"
#include "platform/net/NetworkLayer.h"

#include <string>

namespace game {

void AnchorSpawner::Awake() {
    // Without level data the template keeps the value it had before.
    if (GameStateTracker::levelData) hoopToBePlaced = GameStateTracker::levelData->hoop;
}

void AnchorSpawner::SpawnAnchor(const glm::vec3& position, const glm::quat& rotation, ARAnchor& anchor) {
    engine::Log::Info("spawnanchor");
    auto* layer = engine().Service<platform::net::NetworkLayer>();
    platform::net::NetworkEntity* entity =
        layer ? layer->Instantiate(int(EntityTemplates::CloudAnchor), position, rotation) : nullptr;
    if (!entity) {
        engine::Log::Error("The cloud anchor entity was not created: no network session");
        return;
    }
    cloudAnchorEntity = entity->networkId();
    anchorEntityController = AnchorController();
    // The task holds the anchor as a Ref, because it may wait for frames during which the anchor
    // can be destroyed.
    StartTask(HostAnchorAfterCloudAnchorInstantiated(anchor));

    // The shared hoop; the local one went when the placement was confirmed.
    auto* networking = engine().Service<ShotNetworking>();
    engine::GameObject* hoop =
        networking ? networking->CreateEntity(hoopToBePlaced, position, rotation) : nullptr;
    // layer needs no check of its own here: the anchor entity was created through it, otherwise
    // the method would have returned above.
    if (platform::net::NetworkEntity* hoopEntity = hoop ? layer->EntityOf(*hoop) : nullptr)
        hoopEntity_ = hoopEntity->networkId();
}

// Goes from id to entity to scene object to component, and gives null as soon as one step is
// missing. The waiting task relies on this to tell "not there yet".
AnchorEntityController* AnchorSpawner::AnchorController() const {
    auto* layer = engine().Service<platform::net::NetworkLayer>();
    platform::net::NetworkEntity* entity = layer ? layer->FindEntity(cloudAnchorEntity) : nullptr;
    engine::GameObject* object = entity ? entity->gameObject() : nullptr;
    return object ? object->GetComponent<AnchorEntityController>() : nullptr;
}

engine::Task AnchorSpawner::HostAnchorAfterCloudAnchorInstantiated(engine::Ref<ARAnchor> anchor) {
    engine::Log::Info("HostAnchorAfterCloudAnchorInstantiated");
    // Assigns and tests in one step: each pass looks the controller up afresh, and the loop ends
    // with the member set. If the controller is there at once, no frame is waited.
    while (!(anchorEntityController = AnchorController())) {
        engine::Log::Info("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
        co_await engine::NextFrame{};
    }
    engine::Log::Info("+++++++++++++++++");
    if (ARAnchor* local = anchor.get())
        anchorEntityController->HostLastPlacedAnchor(*local);
    else
        engine::Log::Error("The anchor to host is gone");
}

void AnchorSpawner::ResetAR() {
    // A joining phone spawned nothing: its anchor entity is the host's.
    AnchorEntityController* controller = anchorEntityController.get();
    if (!controller) controller = engine().FindObjectOfType<AnchorEntityController>();
    if (controller)
        controller->ResetAR();
    else
        engine::Log::Warning("No anchor entity to reset AR for");
}

void AnchorSpawner::RemoveSharedObjects() {
    auto* layer = engine().Service<platform::net::NetworkLayer>();
    if (!layer) return;
    // An id of 0 means nothing was spawned and is skipped, as is an entity that no longer exists.
    for (platform::net::NetworkId id : {cloudAnchorEntity, hoopEntity_})
        if (platform::net::NetworkEntity* entity = id ? layer->FindEntity(id) : nullptr)
            layer->Detach(*entity);
    // With the ids back at 0 a second call detaches nothing.
    cloudAnchorEntity = hoopEntity_ = 0;
    anchorEntityController = nullptr;
}

} // namespace game
