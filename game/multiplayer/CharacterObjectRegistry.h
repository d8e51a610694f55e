#pragma once
// Every phone's list of the session's players: one CharacterObject per character entity, keyed by the
// entity's network id and filled from its replicated Character state by the change callbacks. The
// registry is process-wide (it outlives scene loads) and per phone (game::PhoneContext swaps it).
//
// Iteration visits the records in the order they were added, except that a record added after removals
// takes the place of the most recently removed one: the scoreboards show and tie-break in this order.
#include "engine/core/Color.h"
#include "platform/net/PropertyValue.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::net {
class NetworkEntity;
class NetworkLayer;
} // namespace platform::net

namespace game {

class AnchorResolved;

using platform::net::NetworkId;

/// One player's record, shared by reference between the registry and its readers.
struct CharacterObject {
    NetworkId netid = 0;
    std::string userName;
    bool anchorresolved = false;
    bool isOwner = false;
    /// Transparent black on a client until the player's colour arrives.
    engine::Color color{0, 0, 0, 0};
    int32_t score = 0;
    int32_t roundsWon = 0;
    int32_t tempTotalScore = 0;
    int32_t highScore = 0;
    int32_t level = 0;
    bool isServer = false;
    std::string version;

    /// The character entity on this phone; null once it has detached (looked up by netid, so a record
    /// that outlives its entity never points at a freed one).
    platform::net::NetworkEntity* entity() const;
};

using CharacterRecord = std::shared_ptr<CharacterObject>;

/// The records in the registry's iteration order.
class PlayerDictionary {
public:
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    CharacterRecord Find(NetworkId id) const;
    /// The records in iteration order (a snapshot: safe to change the registry while walking it).
    std::vector<CharacterRecord> Records() const;

private:
    friend class CharacterObjectRegistry;
    void Add(NetworkId id, CharacterRecord record);
    bool Remove(NetworkId id);
    void Clear();

    // Slots in iteration order; a removed record's slot is reused by the next addition, last freed first.
    std::vector<CharacterRecord> slots_;
    std::vector<size_t> freeSlots_;
    size_t count_ = 0;
};

class CharacterObjectRegistry {
public:
    /// The colours of the first four players, by the number of records already present; white after.
    static engine::Color ColorForCount(size_t recordsPresent);

    static CharacterRecord CreatePlayer(NetworkId id, platform::net::NetworkEntity& entity);
    static engine::Color GenerateCharacterColor();
    /// Server only: sends SetColor (global, to everyone); on a client it sends nothing.
    static void SendCharacterColor(NetworkId id, const engine::Color& color);
    static void RemoveCharacter(NetworkId id);
    static const PlayerDictionary& AllPlayersDictionary();
    static bool CheckIfEveryoneResolvedAnchor();
    static void SetResolveStatus(const AnchorResolved& event);
    static void SetCharacterName(NetworkId id, const std::string& name);
    static void SetCharacterColor(NetworkId id, const engine::Color& color);
    static void UpdateCharacterLevel(NetworkId id, int32_t level);
    static void UpdateCharacterScore(NetworkId id, int32_t score);
    static void UpdateCharacterRoundsWon(NetworkId id, int32_t roundsWon);
    static void UpdateCharacterHighScore(NetworkId id, int32_t highScore);
    static void UpdateCharacterVersion(NetworkId id, const std::string& version);
    static void UpdateCharacterIsServer(NetworkId id, bool isServer);
    static CharacterRecord GetCharacterViaEntityNetworkId(NetworkId id);
    static NetworkId MyCharacterId();
    static CharacterRecord MyCharacter();
    static CharacterRecord ServerCharacter();
    /// Empties the map; the two ids keep their values.
    static void EraseALL();

    /// The phone's networking layer, which the registry asks about roles and sends through; the game's
    /// multiplayer side sets it while it lives (null: no session can run).
    static void UseNetworkLayer(platform::net::NetworkLayer* layer);
    static platform::net::NetworkLayer* networkLayer();

    /// Everything one phone keeps; game::PhoneContext swaps it per phone.
    struct State {
        PlayerDictionary players;
        NetworkId myCharacterId = 0;
        NetworkId serverCharacterId = 0;
        platform::net::NetworkLayer* layer = nullptr;
    };
    static State state;
};

} // namespace game
