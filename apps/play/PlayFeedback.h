#pragma once
// What the desktop draws over a round so the player sees what happened: a "+N" rising from the rim on a
// basket, the combo with its multiplier, a cue on a miss, the wind as an arrow with its strength, a
// marker toward each bonus (at the screen's edge when it is out of view) and the aiming dot at the
// screen's centre. It only watches the game's state; it changes nothing.
#include <glm/glm.hpp>
#include <string>
#include <unordered_set>
#include <vector>

struct ImDrawList;

namespace engine {
class Camera;
class Engine;
} // namespace engine

namespace dribbix::play {

struct UiFonts;

class PlayFeedback {
public:
    /// Seconds a "+N" or a miss cue stays.
    static constexpr double POPUP_SECONDS = 1.1;

    /// Notes what changed since the last frame (scores, misses) at the engine's game time.
    void Update(const engine::Engine& engine, const engine::Camera* camera, glm::vec2 screen);
    void Draw(ImDrawList& list, const UiFonts& fonts, const engine::Engine& engine,
              const engine::Camera* camera, glm::vec2 screen) const;

private:
    struct Popup {
        std::string text;
        glm::vec2 at{0.0f}; // draw-list pixels
        double since = 0;
        bool miss = false;
    };
    std::vector<Popup> popups_;
    int lastScore_ = -1;
    const void* lastRound_ = nullptr;
    std::unordered_set<uint64_t> missed_; // balls whose miss was shown, by object id
};

} // namespace dribbix::play
