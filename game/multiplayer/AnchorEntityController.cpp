/*
 * Carries a shared anchor from the hosting phone to the joining ones through the entity's
 * AnchorCloudid. The host enters at HostLastPlacedAnchor, whose asynchronous answer writes the id.
 * A joining phone enters at OnCloudIdChanged, which only raises m_ShouldResolve; Update waits for
 * a tracking session and then starts the resolve. A failed resolve raises the flag again, and so
 * does a client's reset, so this one flag drives every new attempt. Service answers can arrive
 * late, so they reach this object through a Ref and check it first.
 */
#include "game/multiplayer/AnchorEntityController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ar/ARAnchor.h"
#include "game/ar/ARCoreSession.h"
#include "game/ar/ARSystemSelector.h"
#include "game/core/GameStateTracker.h"
#include "game/multiplayer/CloudAnchorsController.h"
#include "game/multiplayer/NetworkStates.h"
#include "platform/ar/ARTrackingService.h"

#include <string>

namespace game {
namespace {

/// The AR session that runs on this phone (ARCore's or ARKit's); null while none does.
ARTrackingSession* RunningSession(const engine::Engine& engine) {
    for (ARTrackingSession* session : engine.FindObjectsOfType<ARTrackingSession>())
        if (session->isActiveAndEnabled()) return session;
    return nullptr;
}

} // namespace

void AnchorEntityController::OnAttached(platform::net::NetworkEntity& entity) {
    // Kept for the calls that come without an entity argument, OnCloudIdChanged and
    // CmdSetCloudAnchorId; OnDetached clears it again.
    entity_ = &entity;
    m_CloudAnchorsController = engine().FindObjectOfType<CloudAnchorsController>();
    auto state = AnchorState::Of(&entity);
    if (!state) return;
    // Only the owner's value travels; a copy keeps what has arrived, so that a phone whose copy
    // attaches after the id was published still sees it.
    if (entity.IsOwner()) state->AnchorCloudid(std::string());
    entity.AddCallback(AnchorState::Property::AnchorCloudid, [this] { OnCloudIdChanged(); });
    if (!state->AnchorCloudid().empty()) OnCloudIdChanged();
}

void AnchorEntityController::OnDetached(platform::net::NetworkEntity&) {
    entity_ = nullptr;
}

// Takes up a new id on a joining phone. The host leaves here because m_IsHost is raised before it
// publishes, so it does not resolve the anchor it has just hosted. The request itself is left to
// Update, since the session may not be tracking when the id arrives.
void AnchorEntityController::OnCloudIdChanged() {
    auto state = AnchorState::Of(entity_);
    if (!state || m_IsHost) return;
    const std::string& id = state->AnchorCloudid();
    // The same id again (its first callback after this phone took it up) starts no second resolve.
    if (id.empty() || id == m_CloudAnchorId) return;
    m_CloudAnchorId = id;
    m_ShouldResolve = true;
}

void AnchorEntityController::Update() {
    if (!m_ShouldResolve) return;
    // Repeated in each frame that the resolve is pending, including those in which the session
    // does not track yet.
    if (auto* controller = m_CloudAnchorsController.get()) controller->OnAnchorInstantiated(false);
    ARTrackingSession* session = RunningSession(engine());
    if (!session || session->status() != platform::ARSessionStatus::Tracking) return;
    // Lowered before the call, because ResolveAnchorFromId raises the flag again when it finds no
    // service. Lowering it afterwards would lose that retry.
    m_ShouldResolve = false;
    ResolveAnchorFromId(m_CloudAnchorId);
}

void AnchorEntityController::HostLastPlacedAnchor(ARAnchor& anchor) {
    // Raised before the request and left raised if hosting fails, so from here on this phone
    // ignores changes of the id.
    m_IsHost = true;
    ARTrackingSession* session = anchor.session.get();
    platform::ARTrackingService* service = session ? session->Service() : nullptr;
    if (!service) {
        engine::Log::Error("Failed to host Cloud Anchor: no AR session");
        return;
    }
    // The answer may come after this component has gone, so it holds a Ref. The engine is captured
    // separately because the search for a remaining anchor entity must work without this object.
    const engine::Ref<AnchorEntityController> self(this);
    engine::Engine& scene = engine();
    service->HostCloudAnchor(anchor.anchorId, [self, &scene](const platform::CloudAnchorResult& result) {
        // Without any anchor entity left the network session has gone.
        if (!scene.FindObjectOfType<AnchorEntityController>()) {
            engine::Log::Error("NetWorkErrorCheckYourConncetion");
            if (auto* controller = scene.FindObjectOfType<CloudAnchorsController>())
                controller->ShowConnectionErrorMessage();
            return;
        }
        const std::string response(platform::CloudServiceResponseName(result.response));
        if (result.response != platform::CloudServiceResponse::Success) {
            // The host stays on its hosting panel until the player resets.
            engine::Log::Error("Failed to host Cloud Anchor: " + response);
            engine::Log::Error("Failed to host Cloud Anchor");
            return;
        }
        engine::Log::Info("Cloud Anchor " + result.cloudId + " was created and saved.");
        AnchorEntityController* controller = self.get();
        if (!controller) return; // an anchor entity of a later placement is the one in play
        // The id is published first, then the scene's controller hears of the success. Failures of
        // the service do not reach OnAnchorHosted; they are only logged.
        controller->CmdSetCloudAnchorId(result.cloudId);
        if (auto* anchors = controller->m_CloudAnchorsController.get())
            anchors->OnAnchorHosted(true, response);
    });
}

void AnchorEntityController::CmdSetCloudAnchorId(const std::string& id) {
    if (auto state = AnchorState::Of(entity_)) state->AnchorCloudid(id);
}

void AnchorEntityController::ResolveAnchorFromId(const std::string& id) {
    ARTrackingSession* session = RunningSession(engine());
    platform::ARTrackingService* service = session ? session->Service() : nullptr;
    if (!service) {
        engine::Log::Error("Client could not resolve Cloud Anchor " + id + ": no AR session");
        // Update has already lowered the flag, so it is raised here to try again in a later frame.
        m_ShouldResolve = true;
        return;
    }
    if (auto* controller = m_CloudAnchorsController.get()) ++controller->resolveAttempts;
    const engine::Ref<AnchorEntityController> self(this);
    // The session is remembered along with the request, because ResetResolve can destroy it before
    // the answer comes. The anchor is looked up in the session that was asked, not in a newer one
    // that would not know it.
    const engine::Ref<ARTrackingSession> inSession(session);
    service->ResolveCloudAnchor(id, [self, inSession, id](const platform::CloudAnchorResult& result) {
        AnchorEntityController* controller = self.get();
        if (!controller) return; // the anchor entity has gone with its session
        CloudAnchorsController* anchors = controller->m_CloudAnchorsController.get();
        const std::string response(platform::CloudServiceResponseName(result.response));
        if (result.response != platform::CloudServiceResponse::Success) {
            engine::Log::Error("Client could not resolve Cloud Anchor " + id + ": " + response);
            engine::Log::Info(response);
            if (anchors) anchors->OnAnchorResolved(false, response);
            // Makes the next Update with a tracking session ask again for the id then held in
            // m_CloudAnchorId. There is no delay and no limit on the attempts; resolveAttempts
            // counts them.
            controller->m_ShouldResolve = true;
            return;
        }
        engine::Log::Info("Client successfully resolved Cloud Anchor " + id + ".");
        if (anchors) anchors->OnAnchorResolved(true, response);
        ARTrackingSession* session = inSession.get();
        const auto pose =
            session && session->Service() ? session->Service()->AnchorPose(result.anchor) : std::nullopt;
        if (!pose) {
            engine::Log::Error("The resolved anchor is not in the AR session");
            return;
        }
        // The resolved anchor as a scene object that follows the session, made the world origin.
        auto& object = controller->engine().CreateObject("Resolved Anchor");
        // AnchorPose answers in the session's own space, while the scene object is placed in world
        // space. The two differ once the session's root has been moved.
        const platform::Pose world = session->ToWorld(*pose);
        object.transform().SetPosition(world.position);
        object.transform().SetRotation(world.rotation);
        auto& anchor = object.AddComponent<ARAnchor>();
        anchor.anchorId = result.anchor;
        anchor.session = session;
        if (anchors) anchors->SetWorldOrigin(object.transform(), true);
    });
}

// Acts by game mode: a server hands the restart to the ARSystemSelector, a client runs
// ResetResolve over several frames, and in another mode nothing happens.
void AnchorEntityController::ResetAR() {
    if (GameStateTracker::gameMode == GameMode::Server) {
        if (auto* selector = engine().FindObjectOfType<ARSystemSelector>()) selector->ResetAR();
        return;
    }
    if (GameStateTracker::gameMode == GameMode::Client) StartTask(ResetResolve());
}

// Replaces the ARCore session by a fresh one with the same configuration, then asks for the
// resolve again. When there is no ARCoreSession the whole restart is skipped and only the flag is
// raised, without waiting a frame.
engine::Task AnchorEntityController::ResetResolve() {
    if (auto* session = engine().FindObjectOfType<ARCoreSession>()) {
        const engine::Ref<engine::GameObject> sessionObject(&session->gameObject());
        // Copied by value before the session is destroyed, since the new component is built from
        // it a frame later.
        const platform::ARSessionConfig config = session->sessionConfig;
        engine().DestroyNow(session);
        co_await engine::NextFrame{};
        // The object that carried the session may itself be destroyed during the frame waited, so
        // it is looked up again through the Ref.
        if (engine::GameObject* object = sessionObject.get()) {
            auto& restarted = object->AddComponent<ARCoreSession>(config);
            // Puts the local pose back to identity (glm::quat takes w first), so that a shift
            // given to this object earlier does not carry over into the new session.
            object->transform().localPosition = glm::vec3(0.0f);
            object->transform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
            restarted.SetEnabled(true);
            engine::Log::Info(std::string("Cloud anchors enabled: ") +
                              (config.cloudAnchorsEnabled ? "True" : "False"));
        } else {
            engine::Log::Warning("AR session not recreated: its object is gone");
        }
    }
    // Raised last, after the wait, so that the new request is meant for the restarted session.
    m_ShouldResolve = true;
}

void AnchorEntityController::ResetServerStartStatusbutton() {
    ResetAR();
    if (auto* controller = m_CloudAnchorsController.get()) controller->StartOverHosting();
    if (engine::GameObject* panel = engine().Find("ServerHostingAnchorPanel"))
        panel->SetActive(false);
    else
        engine::Log::Info("ServerHostingAnchorPanel not active");
}

} // namespace game
