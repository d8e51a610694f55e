/*
 * Keeps one row per registered player on a live board. Building the board fills rowList, used to
 * destroy the rows, and rowDictionary, which finds a row by network id; score updates then go
 * through the dictionary and end in a re-sort. A detached character is taken out of the registry
 * and the whole board is built again from what remains.
 */
#include "game/multiplayer/MultiPlayerGamePlayPanelScoreBoardController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8Text.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/multiplayer/EntityTemplates.h"
#include "game/ui/TextContrast.h"
#include "platform/net/NetworkEntity.h"

#include <map>
#include <string>
#include <utility>

namespace game {

std::vector<std::string> ScoreBoardInitials(const std::vector<CharacterRecord>& records) {
    std::vector<std::string> initials;
    // Counting takes a full pass before any digit is added, since the first holder must already
    // know that another follows: Anna, Ben, Alex become A1, B, A2.
    std::map<std::string, int> holders;
    for (const CharacterRecord& record : records) {
        initials.emplace_back(engine::Utf8Prefix(record->userName, 1));
        if (!initials.back().empty()) ++holders[initials.back()];
    }
    // Players who share an initial are told apart by a digit, in the board's order.
    std::map<std::string, int> counted;
    for (std::string& initial : initials)
        if (!initial.empty() && holders[initial] > 1) initial += std::to_string(++counted[initial]);
    return initials;
}

MultiPlayerGamePlayPanelScoreBoardController::MultiPlayerGamePlayPanelScoreBoardController() {
    rowList.reserve(ROOM_FOR_PLAYERS);
    rowDictionary.reserve(ROOM_FOR_PLAYERS);
}

void MultiPlayerGamePlayPanelScoreBoardController::Start() {
    ActivateGameplayScoreBoard();
}

void MultiPlayerGamePlayPanelScoreBoardController::ActivateGameplayScoreBoard() {
    // A player who left between the panel's showing and its start has had the board built already:
    // build it anew rather than add a second set of rows.
    DestroyRows();
    if (!rowTemplate) {
        engine::Log::Warning("The scoreboard has no row template; no rows");
        return;
    }
    const std::vector<CharacterRecord> records = CharacterObjectRegistry::AllPlayersDictionary().Records();
    // Built from the same list as the loop below, so index r - 1 is the current record's initial;
    // r grows once per record.
    const std::vector<std::string> initials = ScoreBoardInitials(records);
    int r = 1;
    for (const CharacterRecord& record : records) {
        engine::GameObject& object =
            engine().Instantiate(rowTemplate, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &gameObject());
        auto* row = object.GetComponent<Row>();
        if (!row) {
            engine::Log::Error("The scoreboard's row template carries no row behaviour");
            engine().Destroy(&object);
            return;
        }
        rowList.emplace_back(row);
        engine::Log::Info("ActivateGameplayScoreBoard");
        if (auto* name = row->nameText.get()) {
            name->text = initials[size_t(r - 1)];
            name->color = TextColorOn(record->color);
        }
        if (auto* image = row->insideImage.get()) image->color = record->color;
        // A new row still has currentRow 0, so it appears in place without sliding.
        row->setRow(r++);
        rowDictionary[record->netid] = engine::Ref<Row>(row);
    }
}

void MultiPlayerGamePlayPanelScoreBoardController::UpdateScoreBoard() {
    for (const CharacterRecord& record : CharacterObjectRegistry::AllPlayersDictionary().Records())
        if (auto it = rowDictionary.find(record->netid); it != rowDictionary.end())
            if (Row* row = it->second.get()) row->updateScore(record->score);
    checkPlayerOrder();
}

void MultiPlayerGamePlayPanelScoreBoardController::checkPlayerOrder() {
    const std::vector<CharacterRecord> records = CharacterObjectRegistry::AllPlayersDictionary().Records();
    // An unsigned count: the sort tests i + 1 < size because size - 1 would wrap round for an
    // empty registry.
    const size_t size = records.size();
    std::vector<int32_t> scores(size);
    std::vector<NetworkId> ids(size);
    for (size_t i = 0; i < size; ++i) {
        scores[i] = records[i]->score;
        ids[i] = records[i]->netid;
    }
    // A selection sort, ascending: among equal scores the outcome is this sort's, which the rows show.
    for (size_t i = 0; i + 1 < size; ++i) {
        size_t smallest = i;
        for (size_t j = i + 1; j < size; ++j)
            if (scores[j] < scores[smallest]) smallest = j;
        // Scores and ids move together, so a position names the same player in both. Ids 7, 8, 9
        // with scores 20, 50, 20 end as 7, 9, 8, which puts 8 on row 1, 9 on row 2 and 7 on row 3.
        std::swap(scores[i], scores[smallest]);
        std::swap(ids[i], ids[smallest]);
    }
    for (size_t i = 0; i < size; ++i)
        if (auto it = rowDictionary.find(ids[i]); it != rowDictionary.end())
            if (Row* row = it->second.get()) row->setRow(int(size - i));
}

void MultiPlayerGamePlayPanelScoreBoardController::OnEntityDetached(platform::net::NetworkEntity& entity) {
    if (entity.templateId() != int(EntityTemplates::Character)) return;
    // Removal comes first, as both calls below read the registry; it also ends the round
    // controller's wait for this player's final score. The new rows keep the template's score text
    // until UpdateScoreBoard writes theirs.
    CharacterObjectRegistry::RemoveCharacter(entity.networkId());
    ActivateGameplayScoreBoard();
    UpdateScoreBoard();
}

void MultiPlayerGamePlayPanelScoreBoardController::DestroyRows() {
    for (const engine::Ref<Row>& row : rowList)
        if (Row* r = row.get()) engine().Destroy(&r->gameObject());
    rowList.clear();
    rowDictionary.clear();
}

} // namespace game
