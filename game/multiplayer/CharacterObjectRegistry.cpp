/*
 * A player's record starts in CreatePlayer, and the setters then fill it in one value at a time,
 * finding it by network id. A setter called for an id without a record changes no record, so
 * CreatePlayer has to come first for a value to stick. Readers receive shared pointers to the same
 * records, so a change made through one of them shows in the registry. CreatePlayer picks and
 * sends a colour only when the layer says this phone is the server; otherwise the colour comes in
 * through SetCharacterColor.
 */
#include "game/multiplayer/CharacterObjectRegistry.h"

#include "engine/core/Log.h"
#include "game/multiplayer/NetworkEvents.h"
#include "platform/net/NetworkEntity.h"
#include "platform/net/NetworkLayer.h"

#include <algorithm>
#include <array>

namespace game {

CharacterObjectRegistry::State CharacterObjectRegistry::state;

platform::net::NetworkEntity* CharacterObject::entity() const {
    // Looked up afresh on each call; without a layer there is nothing to search, so the answer is
    // null.
    platform::net::NetworkLayer* layer = CharacterObjectRegistry::networkLayer();
    return layer ? layer->FindEntity(netid) : nullptr;
}

CharacterRecord PlayerDictionary::Find(NetworkId id) const {
    // A linear scan. Slots emptied by Remove hold null, so each is tested before its netid is
    // read.
    for (const CharacterRecord& r : slots_)
        if (r && r->netid == id) return r;
    return nullptr;
}

std::vector<CharacterRecord> PlayerDictionary::Records() const {
    std::vector<CharacterRecord> records;
    records.reserve(count_);
    for (const CharacterRecord& r : slots_)
        if (r) records.push_back(r);
    return records;
}

void PlayerDictionary::Add(NetworkId id, CharacterRecord record) {
    record->netid = id;
    // Removing the old record first puts its slot at the back of freeSlots_, so the replacement
    // lands in that same slot and keeps the old one's place in the order. The record passed in
    // must not be null, as its netid has already been written.
    if (Remove(id)) engine::Log::Warning("A second player record for one network id replaces the first");
    // With A, B and C in slots 0 to 2, removing A and then B leaves freeSlots_ as {0, 1}: the next
    // record goes into slot 1, the one after into slot 0, and only then does slots_ grow.
    if (!freeSlots_.empty()) {
        slots_[freeSlots_.back()] = std::move(record);
        freeSlots_.pop_back();
    } else {
        slots_.push_back(std::move(record));
    }
    ++count_;
}

bool PlayerDictionary::Remove(NetworkId id) {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i] && slots_[i]->netid == id) {
            // The slot is emptied rather than erased, so the other records keep their places and
            // the indices in freeSlots_ stay valid. A reader still holding the record keeps it
            // alive.
            slots_[i].reset();
            freeSlots_.push_back(i);
            --count_;
            return true;
        }
    return false;
}

void PlayerDictionary::Clear() {
    // Both lists are cleared together: a free index left behind would point past the end of the
    // emptied slots_.
    slots_.clear();
    freeSlots_.clear();
    count_ = 0;
}

engine::Color CharacterObjectRegistry::ColorForCount(size_t recordsPresent) {
    static constexpr std::array<engine::Color, 4> COLORS{{
        {0.898f, 0.224f, 0.208f, 1.0f},
        {0.263f, 0.627f, 0.278f, 1.0f},
        {0.224f, 0.286f, 0.671f, 1.0f},
        {1.0f, 0.702f, 0.0f, 1.0f},
    }};
    return recordsPresent < COLORS.size() ? COLORS[recordsPresent] : engine::Color{1, 1, 1, 1};
}

CharacterRecord CharacterObjectRegistry::CreatePlayer(NetworkId id, platform::net::NetworkEntity& entity) {
    auto record = std::make_shared<CharacterObject>();
    record->netid = id;
    record->isOwner = entity.IsOwner();
    if (state.layer && state.layer->IsServer()) {
        // Both calls count the records before the Add below, so the stored and the sent colour
        // agree: with two players present, both are COLORS[2]. Adding first would shift each
        // colour by one.
        record->color = GenerateCharacterColor();
        SendCharacterColor(id, GenerateCharacterColor());
    }
    state.players.Add(id, record);
    if (record->isOwner) state.myCharacterId = id;
    return record;
}

engine::Color CharacterObjectRegistry::GenerateCharacterColor() {
    return ColorForCount(state.players.size());
}

void CharacterObjectRegistry::SendCharacterColor(NetworkId id, const engine::Color& color) {
    if (!state.layer || !state.layer->IsServer()) return;
    if (auto event = SetColor::Create(*state.layer)) {
        event.clientid(id);
        event.CharacterColor(color);
        event.Send();
    }
}

void CharacterObjectRegistry::RemoveCharacter(NetworkId id) {
    state.players.Remove(id);
}

const PlayerDictionary& CharacterObjectRegistry::AllPlayersDictionary() {
    return state.players;
}

bool CharacterObjectRegistry::CheckIfEveryoneResolvedAnchor() {
    const std::vector<CharacterRecord> records = state.players.Records();
    // An empty registry also gives true, since there is no record to fail the test.
    return std::all_of(records.begin(), records.end(),
                       [](const CharacterRecord& r) { return r->anchorresolved; });
}

void CharacterObjectRegistry::SetResolveStatus(const AnchorResolved& event) {
    // Records() copies the pointers and not the records, so the flag set here reaches the
    // registry.
    for (const CharacterRecord& r : state.players.Records())
        if (r->netid == event.clientid()) r->anchorresolved = true;
}

void CharacterObjectRegistry::SetCharacterName(NetworkId id, const std::string& name) {
    if (CharacterRecord r = state.players.Find(id)) r->userName = name;
    engine::Log::Info("name: " + name);
    engine::Log::Info("netid: " + std::to_string(id));
}

void CharacterObjectRegistry::SetCharacterColor(NetworkId id, const engine::Color& color) {
    if (CharacterRecord r = state.players.Find(id)) r->color = color;
}

void CharacterObjectRegistry::UpdateCharacterLevel(NetworkId id, int32_t level) {
    if (CharacterRecord r = state.players.Find(id)) r->level = level;
}

void CharacterObjectRegistry::UpdateCharacterScore(NetworkId id, int32_t score) {
    if (CharacterRecord r = state.players.Find(id)) r->score = score;
}

void CharacterObjectRegistry::UpdateCharacterRoundsWon(NetworkId id, int32_t roundsWon) {
    if (CharacterRecord r = state.players.Find(id)) r->roundsWon = roundsWon;
}

void CharacterObjectRegistry::UpdateCharacterHighScore(NetworkId id, int32_t highScore) {
    if (CharacterRecord r = state.players.Find(id)) r->highScore = highScore;
}

void CharacterObjectRegistry::UpdateCharacterVersion(NetworkId id, const std::string& version) {
    if (CharacterRecord r = state.players.Find(id)) r->version = version;
}

void CharacterObjectRegistry::UpdateCharacterIsServer(NetworkId id, bool isServer) {
    if (CharacterRecord r = state.players.Find(id)) r->isServer = isServer;
    // Kept even when the id has no record yet, because ServerCharacter looks it up on each call
    // and returns null until one exists. A false value leaves the stored id as it was.
    if (isServer) state.serverCharacterId = id;
}

CharacterRecord CharacterObjectRegistry::GetCharacterViaEntityNetworkId(NetworkId id) {
    return state.players.Find(id);
}

NetworkId CharacterObjectRegistry::MyCharacterId() {
    return state.myCharacterId;
}

CharacterRecord CharacterObjectRegistry::MyCharacter() {
    return state.players.Find(state.myCharacterId);
}

CharacterRecord CharacterObjectRegistry::ServerCharacter() {
    return state.players.Find(state.serverCharacterId);
}

void CharacterObjectRegistry::EraseALL() {
    state.players.Clear();
}

void CharacterObjectRegistry::UseNetworkLayer(platform::net::NetworkLayer* layer) {
    // The pointer is not owned. It has to be set back to null before the layer is destroyed, since
    // entity() and CreatePlayer use it whenever it is not null.
    state.layer = layer;
}

platform::net::NetworkLayer* CharacterObjectRegistry::networkLayer() {
    return state.layer;
}

} // namespace game
