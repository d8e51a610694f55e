#include "game/multiplayer/CloudAnchorsController.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/ar/ARAnchor.h"
#include "game/ar/ARCoreSession.h"
#include "game/ar/ARLifeCycleController.h"
#include "game/ar/ModelPlacerARCore.h"
#include "game/ar/ModelPlacerARKit.h"
#include "game/modes/GameIntroController.h"
#include "game/multiplayer/AnchorSpawner.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/multiplayer/CloudAnchorStatus.h"
#include "platform/ar/ARTrackingService.h"
#include "platform/net/NetworkSession.h"

#include <string>

namespace game {
namespace {

std::string Describe(const glm::vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

} // namespace

void CloudAnchorsController::Awake() {
    m_ARKit.emplace(engine());
}

void CloudAnchorsController::Start() {
    gameObject().SetName("CloudAnchorsController");
    ResetStatus();
    if (auto* session = engine().FindObjectOfType<ARCoreSession>(true))
        m_WorldOriginHelper.ARCoreDeviceTransform = &session->gameObject();
}

void CloudAnchorsController::ResetStatus() {
    m_CurrentMode = ApplicationMode::Ready;
    m_LastPlacedAnchor = nullptr;
    auto* session = engine().Service<platform::NetworkSession>();
    if (session && session->IsServer()) {
        m_CurrentMode = ApplicationMode::Hosting;
        return;
    }
    m_CurrentMode = ApplicationMode::Resolving;
    StartTask(SwitchOffPlacers());
}

engine::Task CloudAnchorsController::SwitchOffPlacers() {
    // A joining phone never places: its hoop comes with the shared anchor. The placers get one frame
    // first, in which a joining phone's placer takes the surface visualisers away; switched off before
    // that, it never would, and the found planes and points would show all game long.
    co_await engine::NextFrame{};
    if (auto* placer = modelPlacerARCore.get()) placer->gameObject().SetActive(false);
    if (auto* placer = modelPlacerARKit.get()) placer->gameObject().SetActive(false);
}

void CloudAnchorsController::EnterMode(ApplicationMode mode) {
    if (m_CurrentMode == mode) {
        m_CurrentMode = ApplicationMode::Ready;
        ResetStatus();
        return;
    }
    m_CurrentMode = mode;
}

void CloudAnchorsController::OnEnterHostingModeClick() {
    EnterMode(ApplicationMode::Hosting);
}

void CloudAnchorsController::OnEnterResolvingModeClick() {
    EnterMode(ApplicationMode::Resolving);
}

void CloudAnchorsController::Update() {
    if (auto* lifecycle = engine().FindObjectOfType<ARLifeCycleController>())
        lifecycle->_UpdateApplicationLifecycle();
    const bool hosting = m_CurrentMode == ApplicationMode::Hosting;
    if (!hosting && !(m_CurrentMode == ApplicationMode::Resolving && m_IsOriginPlaced)) return;

    ModelPlacerARCore* arcore = modelPlacerARCore.get();
    ModelPlacerARKit* arkit = modelPlacerARKit.get();
    if (arcore && arcore->IsModelPlaced() && !m_LastPlacedAnchor) {
        if (ARAnchor* anchor = CreateHostAnchor(*arcore)) {
            m_LastPlacedAnchor = anchor;
            modelRotation = arcore->modelRotation;
        }
    } else if (arkit && arkit->IsModelPlaced() && !m_LastPlacedAnchor && m_ARKit) {
        // Kept as the local anchor, so that it is made once and not again every frame.
        m_LastPlacedAnchor = m_ARKit->CreateAnchor(arkit->currentPose);
        modelRotation = arkit->modelRotation;
    }

    if (m_LastPlacedAnchor && !m_IsOriginPlaced && hosting) {
        SetWorldOrigin(m_LastPlacedAnchor->transform(), false);
        InstantiateAnchor();
        OnAnchorInstantiated(true);
    }
}

ARAnchor* CloudAnchorsController::CreateHostAnchor(const ModelPlacerARCore& placer) {
    auto* session = engine().FindObjectOfType<ARCoreSession>();
    platform::ARTrackingService* service = session ? session->Service() : nullptr;
    if (!service) return nullptr;
    // Confirmed in air mode the hoop has no plane hit: the anchor goes where the hoop floats.
    const platform::TrackableHit* hit = placer.currentHit ? &*placer.currentHit : nullptr;
    const platform::Pose world = hit ? hit->pose : platform::Pose{placer.modelPosition, placer.modelRotation};
    const platform::TrackableId trackable = hit ? hit->trackable : platform::NO_TRACKABLE;
    const std::optional<platform::AnchorId> id = service->CreateAnchor(session->ToTracking(world), trackable);
    if (!id) return nullptr; // the service logged why; the next frame tries again

    auto& object = engine().CreateObject("Anchor");
    object.transform().SetPosition(world.position);
    object.transform().SetRotation(world.rotation);
    auto& anchor = object.AddComponent<ARAnchor>();
    anchor.anchorId = *id;
    anchor.session = session;
    engine::Log::Info("hit: " + (hit ? Describe(hit->pose.position) : std::string("none (air mode)")) +
                      " trackable: " + std::to_string(trackable) + " anchor: " + std::to_string(*id));
    return &anchor;
}

void CloudAnchorsController::InstantiateAnchor() {
    AnchorSpawner* spawner = anchorSpawner.get();
    ARAnchor* anchor = m_LastPlacedAnchor.get();
    if (!spawner || !anchor) {
        engine::Log::Error("The shared anchor was not spawned: no anchor spawner in the scene");
        return;
    }
    // The hoop's rotation seen from the anchor, which is the new origin. Taken in this order it is
    // right for an anchor turned any way; for one turned about the vertical it equals the hoop's
    // rotation times the anchor's inverse.
    const glm::quat spawnRotation = glm::inverse(anchor->transform().rotation()) * modelRotation;
    spawner->SpawnAnchor(glm::vec3(0.0f), spawnRotation, *anchor);
}

void CloudAnchorsController::OnAnchorInstantiated(bool isHost) {
    if (m_AnchorAlreadyInstantiated) return;
    m_AnchorAlreadyInstantiated = true;
    if (auto* status = cloudAnchorStatus.get()) status->OnAnchorInstantiated(isHost);
}

void CloudAnchorsController::OnAnchorHosted(bool success, const std::string& response) {
    if (auto* status = cloudAnchorStatus.get()) status->OnAnchorHosted(success, response);
}

void CloudAnchorsController::OnAnchorResolved(bool success, const std::string& response) {
    if (auto* status = cloudAnchorStatus.get()) status->OnAnchorResolved(success, response);
}

void CloudAnchorsController::SetWorldOrigin(engine::Transform& anchorTransform, bool shouldResetWorldOrigin) {
    if (m_IsOriginPlaced) {
        const engine::GameObject* device = m_WorldOriginHelper.ARCoreDeviceTransform.get();
        engine::Log::Info("ArcoreDeviceOldPosition " +
                          (device ? Describe(device->transform().position()) : std::string()));
        if (!shouldResetWorldOrigin) {
            engine::Log::Warning("The World Origin can be set only once.");
            return;
        }
    }
    m_IsOriginPlaced = true;
    if (engine::Application::platform != engine::RuntimePlatform::IPhonePlayer)
        m_WorldOriginHelper.SetWorldOrigin(anchorTransform, shouldResetWorldOrigin);
}

void CloudAnchorsController::ShowConnectionErrorMessage() {
    if (auto* panel = connectionErrorMessage.get()) panel->SetActive(true);
}

void CloudAnchorsController::StartOverHosting() {
    StartTask(StartOverAfterDelay());
}

engine::Task CloudAnchorsController::StartOverAfterDelay() {
    co_await engine::WaitSeconds{HOST_RESET_SEARCH_DELAY};
    // The anchor and the hoop of the last placement go with their session; the next confirmation
    // hosts new ones, and every player reports again.
    if (auto* spawner = anchorSpawner.get()) spawner->RemoveSharedObjects();
    if (auto* anchor = m_LastPlacedAnchor.get()) engine().Destroy(&anchor->gameObject());
    m_LastPlacedAnchor = nullptr;
    m_IsOriginPlaced = false;
    m_AnchorAlreadyInstantiated = false;
    m_WorldOriginHelper.ForgetOrigin();
    for (const CharacterRecord& player : CharacterObjectRegistry::AllPlayersDictionary().Records())
        player->anchorresolved = false;
    if (auto* status = cloudAnchorStatus.get()) status->ShowSurfaceSearchAgain();
}

} // namespace game
