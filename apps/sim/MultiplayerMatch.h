#pragma once
// A whole multiplayer match of headless phones in one process, from the menu to the menu: phone 0
// hosts, the others join by pointing their cameras at its screen, every phone plays the rounds with its
// bot, and the match ends when the host has closed and everyone is back in the menu. Each phone is a
// game as the binary builds it, in its own data folder with its own game::PhoneContext; all stand in
// one simulated room, and run in strict turns at one fixed frame time, so a match repeats for a seed.
//
//   MultiplayerMatch match(options);
//   while (!match.Finished()) match.Step();   // or: auto summary = match.Play();
#include "apps/sim/MatchOptions.h"
#include "apps/sim/MatchSummary.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace dribbix {
class Game;
}

namespace dribbix::sim {

class MatchBot;

class MultiplayerMatch {
public:
    /// Builds the phones (error() tells why when one could not be built).
    explicit MultiplayerMatch(const MatchOptions& options);
    ~MultiplayerMatch();
    MultiplayerMatch(const MultiplayerMatch&) = delete;
    MultiplayerMatch& operator=(const MultiplayerMatch&) = delete;

    /// Every phone was built.
    bool ready() const;
    /// One frame on every phone, in turn, each with its bot and its values live.
    void Step();
    /// Every bot is back in the menu after the last round.
    bool Finished() const;
    /// Steps to the end; the summary, or none with error() saying which phone got stuck where.
    std::optional<MatchSummary> Play();
    /// The summary of what has been played so far.
    MatchSummary Summary() const;
    const std::string& error() const { return error_; }

    int size() const;
    engine::Engine& engine(int phone);
    MatchBot& bot(int phone);
    /// Runs fn with the phone's values live.
    void In(int phone, const std::function<void()>& fn);
    int64_t frames() const { return frames_; }

private:
    struct Phone;
    struct Shared;
    void NoteAnchor(int phone);

    MatchOptions options_;
    std::unique_ptr<Shared> shared_;
    std::vector<std::unique_ptr<Phone>> phones_;
    std::string error_;
    int64_t frames_ = 0;
    double wallMs_ = 0;
};

} // namespace dribbix::sim
