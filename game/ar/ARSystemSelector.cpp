/*
 * Leaves one of the two persistent AR roots active and can rebuild the ARCore session. Awake
 * either selects at once or switches both roots off, in which case SelectARSystem has to be called
 * later. Switching uses the root references held here, while ResetAR searches the engine for the
 * session.
 */
#include "game/ar/ARSystemSelector.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/ar/ARCoreRoot.h"
#include "game/ar/ARCoreSession.h"
#include "game/ar/ARKitRoot.h"
#include "game/ar/MakeThisSingleton.h"
#include "game/core/PlayerPrefsHandler.h"

namespace game {
namespace {

void SetRootActive(engine::Component* root, bool active) {
    if (root) root->gameObject().SetActive(active);
}

} // namespace

void ARSystemSelector::Awake() {
    // A later copy has just had its object destroyed, so nothing of it may be used after this.
    if (MakeThisSingleton(*this)) return;
    const bool welcomeClosed =
        engine::PlayerPrefs::HasKey(PlayerPrefsHandler::HAS_PLAYED) &&
        PlayerPrefsHandler::GetInt_Encyrpted(PlayerPrefsHandler::WELCOME_MESSAGE_SHOWN) == 1;
    if (welcomeClosed && !isARSystemSelected) {
        SelectARSystem();
        return;
    }
    if (!isARSystemSelected) {
        SetRootActive(referencedARCoreRoot.get(), false);
        SetRootActive(referencedARKitRoot.get(), false);
    }
}

void ARSystemSelector::SelectARSystem() {
    if (engine::Application::platform == engine::RuntimePlatform::IPhonePlayer) {
        SetRootActive(referencedARKitRoot.get(), true);
        SetRootActive(referencedARCoreRoot.get(), false);
        engine::Log::Info("ARKit Activated");
    } else {
        SetRootActive(referencedARCoreRoot.get(), true);
        SetRootActive(referencedARKitRoot.get(), false);
        engine::Log::Info("ARCore Activated");
    }
    isARSystemSelected = true;
}

void ARSystemSelector::ResetAR() {
    engine::Log::Info("Inside ResetAR");
    // While a restart waits for its next frame the old session is already gone, so a second
    // request in that gap ends here.
    ARCoreSession* session = engine().FindObjectOfType<ARCoreSession>();
    if (!session) return;
    StartTask(ResetARCo(*session));
}

engine::Task ARSystemSelector::ResetARCo(ARCoreSession& session) {
    engine::Log::Info("Inside ResetARCo");
    // Object and configuration are taken before DestroyNow, because the session reference is dead
    // afterwards. The Ref lets the code notice that the object went away during the wait.
    const engine::Ref<engine::GameObject> sessionObject(&session.gameObject());
    const platform::ARSessionConfig config = session.sessionConfig;
    engine().DestroyNow(&session);
    co_await engine::NextFrame{};
    engine::Log::Info("Session will be recreated");
    if (!sessionObject) {
        engine::Log::Warning("AR session not recreated: its object is gone");
        co_return;
    }
    sessionObject->AddComponent<ARCoreSession>(config);
}

} // namespace game
