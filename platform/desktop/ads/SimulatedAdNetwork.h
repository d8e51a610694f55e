#pragma once
// What the two simulated ad networks of the desktop share: their timing and fill settings with the
// seeded fill draws, the scripted outcomes of shows, and the full-screen video being shown, which the
// front end draws and closes.
#include "platform/desktop/ads/SimulatedAdVideo.h"

#include <deque>
#include <optional>

namespace platform {

class SimulatedAdNetwork {
public:
    /// The outcome of the next show, ahead of settings.headlessOutcome (several queue up).
    void ScriptNextShow(AdShowOutcome outcome);
    /// The video being shown, empty when none.
    std::optional<AdVideoView> video() const;
    /// The player's close control (front end); ignored while the control is not offered.
    void Close();

protected:
    explicit SimulatedAdNetwork(SimulatedAdSettings settings);
    ~SimulatedAdNetwork() = default;

    /// How the show starting now plays out: the next scripted outcome, else settings.headlessOutcome.
    std::optional<AdShowOutcome> TakeShowOutcome();
    /// Draws whether a load that is due fills.
    bool DrawFill() { return settings_.DrawFill(random_); }

    SimulatedAdSettings settings_;
    double now_ = 0; ///< game time of the last tick, in seconds
    SimulatedAdVideo video_;

private:
    engine::Random random_;
    std::deque<AdShowOutcome> script_;
};

} // namespace platform
