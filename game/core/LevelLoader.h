#pragma once
// Loads scenes by name: across every phone of the session when this phone hosts one, else locally.
// A small object the caller creates per use; it holds nothing but the engine.
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace game {

class LevelLoader {
public:
    explicit LevelLoader(engine::Engine& engine) : engine_(engine) {}

    void LoadScene(const std::string& name);
    void LoadMainMenu();
    void LoadLeaderboard();
    /// The Adventure level after currentLevelName in play order, or "NO_LEVEL" (exact comparison).
    static std::string GetNextLevelName(std::string_view currentLevelName);

private:
    engine::Engine& engine_;
};

} // namespace game
