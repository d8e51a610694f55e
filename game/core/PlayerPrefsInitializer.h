#pragma once
// Start-up of the stored progress, run once when the main menu scene is created: the first-start
// table, the welcome panel until the player has closed it once, then the version check.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/EncryptedPrefBatch.h"

namespace game {

class PlayerPrefsInitializer : public engine::Component {
public:
    /// The welcome panel of the main menu, shown while WELCOME_MESSAGE_SHOWN is 0.
    engine::Ref<engine::GameObject> welcomeMessage;

    void Awake() override;

    /// Writes the first-start table when HAS_PLAYED is missing.
    void CheckFirstTimeUse();
    /// Writes every key's first-start value in one transaction. False (logged) when nothing was
    /// written; the next start then tries again.
    bool InitializePlayerPrefs();
    /// Every key with its first-start value, scrambled, in the order of the first-start table.
    static EncryptedPrefBatch FirstStartValues();
};

} // namespace game
