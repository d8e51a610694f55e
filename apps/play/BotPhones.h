#pragma once
// `dribbix play --bots N`: the player hosts and N bot phones in this process play against them. Each bot
// is a whole game as the binary builds it, in a data folder of its own under the player's (bot-1, ...),
// with its own game::PhoneContext; they stand in the player's room, host and find anchors in one cloud
// and talk through one in-memory relay that the player's game uses too. A bot joins as a player would:
// its camera looks at the player's screen (the window's picture) and reads the lobby's code off it;
// then it plays the rounds the player starts. The bots step once per window frame, after the player's
// game, with the same frame time.
#include "apps/GameSetup.h"

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
struct RgbImage;
} // namespace engine

namespace dribbix {
struct AppContext;
}

namespace dribbix::sim {
class SimPhone;
}

namespace dribbix::play {

class BotPhones {
public:
    /// Most bots: with the player, a lobby's four rows.
    static constexpr int MAX_BOTS = 3;

    /// Builds count bots for the player whose folder is player.dataDir; roundTime, when given, is the
    /// length in seconds of the rounds the player hosts (the bots wait that long); playerScreen gives the
    /// window's current picture. Null with the reason in error when a bot's folder or game cannot be made.
    static std::unique_ptr<BotPhones> Create(const AppContext& player, int count, uint64_t seed,
                                             std::optional<int> roundTime,
                                             std::function<engine::RgbImage()> playerScreen,
                                             std::string& error);
    ~BotPhones();
    BotPhones(const BotPhones&) = delete;
    BotPhones& operator=(const BotPhones&) = delete;

    /// Puts the player's game into the bots' room, cloud and relay.
    void ShareWith(GameOptions& player) const;
    /// The player's game, built with ShareWith: the bots look for the anchor where its hoop stands.
    void Follow(Game& player);
    /// Every bot loads its start scene.
    void Launch();
    /// One frame of every bot, dt seconds, each with its values live.
    void Step(float dt);
    int size() const { return int(bots_.size()); }

private:
    struct Shared;
    struct Bot;
    BotPhones();
    /// The bot steps nearer to the player's screen when its scanner has looked a while without reading.
    static void StepNearerWhileScanning(Bot& bot, float dt);

    std::unique_ptr<Shared> shared_;
    std::vector<std::unique_ptr<Bot>> bots_;
    /// The player's phone in the room; none before Follow.
    std::unique_ptr<sim::SimPhone> player_;
    engine::Engine* playerEngine_ = nullptr;
    /// Where the player's hoop stood in the room at this frame's start, the player's values live.
    std::optional<glm::vec3> playerHoop_;
};

} // namespace dribbix::play
