#pragma once
// Shared pieces of the two simulated ad networks of the desktop: their timing, how a headless show plays
// out, and the full-screen video being shown, which the front end draws with a countdown and a close
// control.
#include "engine/core/Random.h"

#include <optional>

namespace platform {

/// How a show plays out when no player watches it.
enum class AdShowOutcome {
    Watched,      ///< played to its end (past the reward point), then closed
    ClosedEarly,  ///< closed halfway to the reward point
    FailedToShow, ///< never opened
};

/// Timing and fill of a simulated network. All times in seconds.
struct SimulatedAdSettings {
    double loadSeconds = 1.0; ///< from a load request to loaded or failed
    double fillRate = 1.0;    ///< chance that a load fills, 0..1
    uint64_t seed = 1;        ///< of the fill draws
    double videoSeconds = 5.0;
    double rewardAtSeconds = 5.0;            ///< reward point, into the video (first network)
    double closeControlAfterSeconds = 0.0;   ///< when the close control appears, into the video
    double retryAfterFailedLoadSeconds = 30; ///< second network: a placement that failed to load retries
    /// What a show without a scripted outcome does; nullopt when a front end draws the video and the
    /// player closes it (or lets it run to its end).
    std::optional<AdShowOutcome> headlessOutcome = AdShowOutcome::Watched;

    /// Draws whether a load fills.
    bool DrawFill(engine::Random& random) const;
};

/// What the front end draws while a video is shown.
struct AdVideoView {
    double remainingSeconds = 0;
    bool canClose = false;
};

/// One full-screen video from its start to its close. Events come out of Advance only.
class SimulatedAdVideo {
public:
    /// Longest video played, seconds: as long as real rewarded videos run, and well inside the time a
    /// game waits for a video's result, so a video never outlasts the wait for it.
    static constexpr double MAX_VIDEO_SECONDS = 30.0;

    struct Progress {
        bool opened = false;        ///< first advance after the start
        bool rewardReached = false; ///< the reward point was passed in this advance
        bool closed = false;        ///< the video ended; watchedToEnd says how
        bool watchedToEnd = false;
    };

    /// Starts playing at now. outcome Watched or ClosedEarly plays out by itself; nullopt plays until
    /// RequestClose or to its end, where it closes by itself as watched.
    void Start(double now, const SimulatedAdSettings& settings, std::optional<AdShowOutcome> outcome);
    bool showing() const { return showing_; }
    /// The state at the last advance.
    AdVideoView view() const;
    /// The player's close control; ignored while the control is not offered. Takes effect at the next
    /// advance.
    void RequestClose();
    /// Plays on to now.
    Progress Advance(double now);

private:
    bool showing_ = false;
    bool opened_ = false;
    bool rewardReached_ = false;
    bool closeRequested_ = false;
    double startedAt_ = 0;
    double elapsed_ = 0;
    double length_ = 0;
    double rewardAt_ = 0;
    double closeControlAfter_ = 0;
    std::optional<AdShowOutcome> outcome_;
};

} // namespace platform
