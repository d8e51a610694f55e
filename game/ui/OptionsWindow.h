#pragma once
// The options window: rate the game in its store, share it, write to the support address. A share
// waits for the player to come back from the system's chooser before another one can start.
#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/core/Task.h"

namespace game {

class OptionsWindow : public engine::Component {
public:
    /// The share's subject (the product name) and the chooser's title.
    static constexpr const char* SHARE_SUBJECT = "Dribbix";
    static constexpr const char* SHARE_TITLE = "Share your high score";

    /// A share is under way.
    bool isProcessing = false;
    /// The application has input focus, as the platform last reported it (it has it while the menu runs).
    bool isFocus = true;

    /// Follows the platform's focus reports.
    void Awake() override;
    /// A share still waiting when the window closes is over: its wait ends with the window, and a
    /// flag left set would refuse every later share.
    void OnDisable() override;
    void OnDestroy() override;

    /// Opens the game's store page.
    void RateTheApp();
    /// Starts the share flow unless one is under way.
    void ShareText();
    /// Opens a new e-mail to the support address.
    void ContactUs_Email();
    /// The platform reports that the application gained (true) or lost (false) the focus.
    void OnApplicationFocus(bool focus);

private:
    engine::Task ShareTextInAndroid();
    engine::Connection focus_;
};

} // namespace game
