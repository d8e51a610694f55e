/*
 * Fills and runs the results panel. Each time it is enabled, the old lines are destroyed, the
 * winners' names are taken from the round controller, and the registry's players are ranked and
 * written out as new lines. The buttons either send the event for another round or leave: closing
 * ends the host's session, while a joining phone just hides the panel as long as it is still
 * connected.
 */
#include "game/multiplayer/MultiPlayerSuccesspanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Widgets.h"
#include "game/core/LevelLoader.h"
#include "game/modes/RoundPoints.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/multiplayer/MultiPlayerGamePlayController.h"
#include "game/multiplayer/NetworkEvents.h"
#include "game/services/TextLocalizer.h"
#include "platform/net/NetworkLayer.h"

#include <algorithm>
#include <limits>

namespace game {
namespace {

bool IsHost(const engine::Engine& engine) {
    const auto* layer = engine.Service<platform::net::NetworkLayer>();
    return layer && layer->IsRunning() && layer->IsServer();
}

float BoxHeight(const engine::GameObject& object) {
    const auto* box = object.GetComponent<engine::RectBox>();
    return box ? box->offsetMax.y - box->offsetMin.y : 0.0f;
}

} // namespace

void MultiPlayerSuccesspanel::Awake() {
    if (!endOfRoundPanel) endOfRoundPanel = &gameObject();
    if (!rowParent) rowParent = &gameObject();
    if (windowExtended) return;
    windowExtended = true;
    if (auto* back = BackPanel.get())
        if (auto* box = back->GetComponent<engine::RectBox>())
            box->offsetMin.y -= LineHeight() * float(CharacterObjectRegistry::AllPlayersDictionary().size());
}

float MultiPlayerSuccesspanel::LineHeight() {
    if (!SuccesPanelPlayer) return 0.0f;
    // Measures a line built for the purpose and destroys it at once, so it does not stay beside
    // the real ones. Without a template or a box the height is 0 and the background keeps its
    // size.
    engine::GameObject& probe = engine().Instantiate(SuccesPanelPlayer);
    const float height = BoxHeight(probe);
    engine().DestroyNow(&probe);
    return height;
}

void MultiPlayerSuccesspanel::OnEnable() {
    for (const auto& row : rows_)
        if (auto* r = row.get()) engine().Destroy(&r->gameObject());
    rows_.clear();
    if (!IsHost(engine()))
        if (auto* button = refreshButton.get()) button->SetActive(false);
    ShowWinners();
    ListPlayers();
}

void MultiPlayerSuccesspanel::ShowWinners() {
    auto* text = winnerText.get();
    if (!text) return;
    // The newest entry belongs to the round just ended, since DecideRound stores it before the
    // panel is shown. With no winners the prefix is dropped too, leaving the text empty.
    const auto* round = engine().FindObjectOfType<MultiPlayerGamePlayController>(true);
    std::string names;
    if (round && !round->winnersByRound.empty())
        for (const CharacterRecord& winner : round->winnersByRound.back())
            names += (names.empty() ? "" : ", ") + winner->userName;
    text->text = names.empty() ? std::string() : LocalizedText(engine(), ROUND_WON_BY_KEY) + names;
}

void MultiPlayerSuccesspanel::ListPlayers() {
    if (!SuccesPanelPlayer) {
        engine::Log::Warning("The results panel has no line template; no lines");
        return;
    }
    std::vector<CharacterRecord> records = CharacterObjectRegistry::AllPlayersDictionary().Records();
    // The product is taken in 64 bits and capped before the cast: 30000 rounds would give
    // 3,000,000,000, beyond int32_t. Normally 2 rounds and 350 points make 200350, ahead of 1
    // round and 900 points at 100900.
    for (const CharacterRecord& record : records)
        record->tempTotalScore =
            AddPoints(record->score, int32_t(std::min<int64_t>(int64_t(record->roundsWon) * ROUND_WEIGHT,
                                                               std::numeric_limits<int32_t>::max())));
    // Equal totals keep the registry's order.
    std::stable_sort(records.begin(), records.end(), [](const CharacterRecord& a, const CharacterRecord& b) {
        return a.get()->tempTotalScore > b.get()->tempTotalScore;
    });
    float offset = 0.0f;
    for (const CharacterRecord& record : records) {
        engine::GameObject& line =
            engine().Instantiate(SuccesPanelPlayer, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), rowParent.get());
        if (auto* box = line.GetComponent<engine::RectBox>()) {
            box->offsetMin.y -= offset;
            box->offsetMax.y -= offset;
        }
        offset += BoxHeight(line);
        auto* writer = line.GetComponent<MultiplayerSuccessPanelPlayerRowWriter>();
        if (!writer) {
            engine::Log::Error("The results panel's line template carries no row writer");
            engine().Destroy(&line);
            return;
        }
        writer->SetPlayerLine(*record);
        rows_.emplace_back(writer);
    }
}

void MultiPlayerSuccesspanel::ResetGame() {
    auto* layer = engine().Service<platform::net::NetworkLayer>();
    if (!layer || !layer->IsRunning()) {
        engine::Log::Warning("No network session to start the next round in");
        return;
    }
    // This only sends; the panel and the round on this phone are not touched here.
    if (auto event = MultiplayerResetGame::Create(*layer)) event.Send();
}

void MultiPlayerSuccesspanel::CloseButton() {
    auto* layer = engine().Service<platform::net::NetworkLayer>();
    if (IsHost(engine())) {
        if (auto* panel = endOfRoundPanel.get()) panel->SetActive(false);
        // IsHost is true only with a running layer, so layer is not null here.
        layer->Shutdown();
        LevelLoader(engine()).LoadMainMenu();
        return;
    }
    if (auto* panel = endOfRoundPanel.get()) panel->SetActive(false);
    // Without its session a joining phone would wait here for a next round that never comes.
    if (!layer || !layer->IsConnected()) {
        engine::Log::Info("The session has ended; back to the menu");
        if (layer && layer->IsRunning()) layer->Shutdown();
        LevelLoader(engine()).LoadMainMenu();
    }
}

} // namespace game
