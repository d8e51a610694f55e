#pragma once
// Chooses which AR root runs on this phone (ARKit on an iPhone, ARCore elsewhere) and restarts the
// ARCore session on request. One per process: the first copy persists, later copies remove themselves.
//
// The scene builds the roots switched on, before the selector, so that a root's copy in a later scene
// can remove itself; the first selector then switches both off until the platform is chosen. On the
// very first launch that happens only when the player closes the welcome message.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

namespace game {

class ARCoreRoot;
class ARKitRoot;
class ARCoreSession;

class ARSystemSelector : public engine::Component {
public:
    /// A root has been activated; it stays so for the rest of the process.
    bool isARSystemSelected = false;
    engine::Ref<ARKitRoot> referencedARKitRoot;
    engine::Ref<ARCoreRoot> referencedARCoreRoot;

    /// Selects the platform at once when the player has been here before and closed the welcome message.
    void Awake() override;
    /// Activates the running platform's root and deactivates the other one.
    void SelectARSystem();
    /// Restarts the ARCore session: destroyed at once, created again a frame later with the same
    /// configuration. Nothing to do on iOS.
    void ResetAR();

private:
    engine::Task ResetARCo(ARCoreSession& session);
};

} // namespace game
