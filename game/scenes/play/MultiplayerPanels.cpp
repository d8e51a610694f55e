#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "game/multiplayer/MultiPlayerGamePlayController.h"
#include "game/multiplayer/MultiPlayerGamePlayPanelScoreBoardController.h"
#include "game/multiplayer/MultiPlayerSuccesspanel.h"
#include "game/multiplayer/MultiplayerGamePlayPanelScoreBoardPlayerBehaviour.h"
#include "game/multiplayer/MultiplayerSuccessPanelPlayerRowWriter.h"
#include "game/multiplayer/RowMoveAnimation.h"
#include "game/multiplayer/ScoreBoardOrderAnimator.h"
#include "game/scenes/BonusTemplate.h"
#include "game/scenes/PlaySceneParts.h"
#include "game/scenes/play/RoundPanelWidgets.h"

#include <tuple>

namespace game {
namespace {

using namespace panels;

/// Reference-screen pixels of a scoreboard row and of a results line.
constexpr float SCORE_ROW_HEIGHT = 96.0f;
constexpr float RESULT_LINE_HEIGHT = 84.0f;
/// Reference-screen pixels of the results panel without its lines: title, winners, headings and buttons.
constexpr float RESULT_PANEL_FRAME = 560.0f;
/// The columns of the results' lines and their headings: name, score of the round, rounds won.
constexpr float NAME_COLUMN[2] = {0.04f, 0.5f}, SCORE_COLUMN[2] = {0.5f, 0.7f},
                ROUNDS_COLUMN[2] = {0.7f, 0.96f};

/// Screen pixels per pixel of the reference screen (a phone 1080 wide).
float PixelScale(const engine::Engine& engine) {
    // A canvas 1440 wide gives 1440 / 1080 = 1.33, so a 96 pixel row becomes 128 screen pixels
    // tall.
    return engine::RectBox::CanvasRect(engine.screen()).width / 1080.0f;
}

/// A box of a fixed height at the top of its parent, from `top` pixels below the parent's top edge.
engine::GameObject& TopStrip(engine::Engine& engine, engine::GameObject& parent, const char* name, float top,
                             float height, float left = 0.0f, float right = 1.0f) {
    // Both anchors lie on the parent's top edge, so the anchors give no height and the offsets
    // alone set it. With top 20 and height 100 the offsets are -120 and -20: a box 100 tall that
    // starts 20 below the edge.
    auto& strip = Child(engine, parent, name, {left, 1.0f}, {right, 1.0f});
    auto* box = strip.GetComponent<engine::RectBox>();
    box->offsetMin.y = -top - height;
    box->offsetMax.y = -top;
    return strip;
}

/// A scoreboard row: the player's initial on a square of their colour, and the score. It stands one
/// row above the board's top until the board moves it to its row.
engine::Template ScoreRowTemplate(float pixelScale) {
    return {"ScoreBoardRow", [pixelScale](engine::GameObject& root) {
                engine::Engine& engine = root.engine();
                const float h = SCORE_ROW_HEIGHT * pixelScale;
                auto& box = root.AddComponent<engine::RectBox>();
                box.anchorMin = {0.0f, 1.0f};
                box.anchorMax = {1.0f, 1.0f};
                box.offsetMax.y = h;
                // Inset by the sideways swing of a move, which then stays inside the board.
                const float inset =
                    MultiplayerGamePlayPanelScoreBoardPlayerBehaviour::SIDEWAYS_REACH * pixelScale;
                box.offsetMin.x = inset;
                box.offsetMax.x = -inset;
                auto& inside = Child(engine, root, "InsideImage", {0.0f, 0.08f}, {0.3f, 0.92f});
                auto& image = inside.AddComponent<engine::Image>();
                auto& name = Label(engine, inside, "NameText", {0, 0}, {1, 1}, 56);
                auto& score = Label(engine, root, "ScoreText", {0.34f, 0.0f}, {1.0f, 1.0f}, 56);
                score.text = "0";
                score.gameObject().AddComponent<engine::Animator>();
                auto& anim = root.AddComponent<RowMoveAnimation>();
                auto& row = root.AddComponent<MultiplayerGamePlayPanelScoreBoardPlayerBehaviour>();
                row.nameText = &name;
                row.scoreText = &score;
                row.insideImage = &image;
                row.rowHeight = h;
                row.pixelScale = pixelScale;
                row.anim = &anim;
            }};
}

/// An empty slot behind the scoreboard's rows.
engine::Template ScoreSlotTemplate(float pixelScale) {
    return {"ScoreBoardSlot", [pixelScale](engine::GameObject& root) {
                auto& box = root.AddComponent<engine::RectBox>();
                box.anchorMin = {0.0f, 1.0f};
                box.anchorMax = {1.0f, 1.0f};
                // The lower offset is negative, so a slot hangs below the top edge, where a fresh
                // score row stands above it. Both use SCORE_ROW_HEIGHT, and a moved row covers a
                // slot exactly only while they share it.
                box.offsetMin.y = -SCORE_ROW_HEIGHT * pixelScale;
                root.AddComponent<engine::Image>().color = {0.0f, 0.0f, 0.0f, 0.25f};
            }};
}

/// A line of the results panel: name, score of the round, rounds won.
engine::Template ResultLineTemplate(float pixelScale) {
    return {
        "ResultLine", [pixelScale](engine::GameObject& root) {
            engine::Engine& engine = root.engine();
            auto& box = root.AddComponent<engine::RectBox>();
            box.anchorMin = {0.0f, 1.0f};
            box.anchorMax = {1.0f, 1.0f};
            box.offsetMin.y = -RESULT_LINE_HEIGHT * pixelScale;
            auto& writer = root.AddComponent<MultiplayerSuccessPanelPlayerRowWriter>();
            writer.name = &Label(engine, root, "Name", {NAME_COLUMN[0], 0.0f}, {NAME_COLUMN[1], 1.0f}, 48);
            writer.score =
                &Label(engine, root, "Score", {SCORE_COLUMN[0], 0.0f}, {SCORE_COLUMN[1], 1.0f}, 48);
            writer.roundsWon =
                &Label(engine, root, "RoundsWon", {ROUNDS_COLUMN[0], 0.0f}, {ROUNDS_COLUMN[1], 1.0f}, 48);
        }};
}

engine::GameObject& BuildResultsPanel(engine::Engine& engine, engine::GameObject& canvas, float pixelScale) {
    auto& results = Child(engine, canvas, "MultiplayerSuccessPanel", {0, 0}, {1, 1});
    auto& back = HiddenPanel(engine, results, "BackPanel", {0.08f, 0.78f}, {0.92f, 0.78f});
    back.SetActive(true); // shown and hidden with the results
    back.GetComponent<engine::RectBox>()->offsetMin.y = -RESULT_PANEL_FRAME * pixelScale;
    LocalizedLabel(engine, TopStrip(engine, back, "Title", 20 * pixelScale, 100 * pixelScale), "Text",
                   "time_is_up", {0, 0}, {1, 1}, 60);
    auto& winners = Label(engine, TopStrip(engine, back, "Winners", 130 * pixelScale, 70 * pixelScale),
                          "WinnersText", {0.04f, 0}, {0.96f, 1}, 40);
    auto& headings = TopStrip(engine, back, "Headings", 210 * pixelScale, 60 * pixelScale);
    for (const auto& [name, key, column] :
         {std::tuple{"ScoreHeading", "heading_score", SCORE_COLUMN},
          std::tuple{"RoundsWonHeading", "heading_rounds_won", ROUNDS_COLUMN}})
        LocalizedLabel(engine, headings, name, key, {column[0], 0}, {column[1], 1}, 32);
    auto& lines = TopStrip(engine, back, "Lines", 280 * pixelScale, 0.0f);

    auto& panel = results.AddComponent<MultiPlayerSuccesspanel>();
    panel.SuccesPanelPlayer = ResultLineTemplate(pixelScale);
    panel.BackPanel = &back;
    panel.rowParent = &lines;
    panel.endOfRoundPanel = &results;
    panel.winnerText = &winners;

    // The controls stand at the bottom of the back panel, which grows by a line per player.
    const engine::Ref<MultiPlayerSuccesspanel> self(&panel);
    auto& replay =
        ActionButton(engine, back, "MultiplayerReplayButton", "replay", {0.06f, 0.0f}, {0.47f, 0.0f}, [self] {
            if (auto* p = self.get()) p->ResetGame();
        });
    auto& close =
        ActionButton(engine, back, "MultiplayerCloseButton", "close", {0.53f, 0.0f}, {0.94f, 0.0f}, [self] {
            if (auto* p = self.get()) p->CloseButton();
        });
    for (engine::Button* button : {&replay, &close}) {
        auto* box = button->GetComponent<engine::RectBox>();
        box->offsetMin.y = 30 * pixelScale;
        box->offsetMax.y = 150 * pixelScale;
    }
    panel.refreshButton = &replay.gameObject();
    results.SetActive(false);
    return results;
}

} // namespace

void AddPlayMultiplayerPanels(engine::Engine& engine) {
    engine.Build([&] {
        auto& canvas = PlaySceneCanvas(engine);
        // The scale is measured once, while building, and then kept in the templates; rows created
        // later use this value too.
        const float pixelScale = PixelScale(engine);
        // AddPlayIntroPanels looks the panel up by this same name to fill its own pointer, so the
        // panel has to be created before that runs.
        auto& panel = engine.CreateObject(MULTI_PLAYER_GAME_PLAY_PANEL, &canvas);
        panel.AddComponent<engine::RectBox>();
        panel.AddComponent<engine::AudioSource>();
        auto& round = panel.AddComponent<MultiPlayerGamePlayController>();
        round.bonus = BonusTemplate();
        round.timerTick10Sec = engine::MakeClip("timer_tick_10sec", 10.0f);
        round.doubleWhistle = engine::MakeClip("double_whistle", 1.2f);
        // The music has a source on a child object, apart from the panel's own source, so its clip
        // and looping do not touch the other sounds.
        auto& music = engine.CreateObject("MultiplayerMusic", &panel).AddComponent<engine::AudioSource>();
        music.clip = engine::MakeClip("multiplayer_music", 120.0f, true);
        music.loop = true;
        round.music = &music;

        auto& time = Label(engine, panel, "TimeText", {0.74f, 0.91f}, {0.96f, 0.97f}, 56);
        round.timeText = &time;
        // Bar returns the fill and not the frame, so the round changes the coloured part while the
        // dark frame keeps its size.
        round.timeSliderFillArea =
            &Bar(engine, panel, "TimeBar", {0.74f, 0.895f}, {0.96f, 0.905f}, {0.3f, 0.8f, 0.4f, 1.0f});

        auto& board = Child(engine, panel, "ScoreBoard", {0.03f, 0.6f}, {0.3f, 0.89f});
        // The slots' parent covers the whole board, so slots have the same width and top edge as
        // the board itself.
        auto& slots = Child(engine, board, "ScoreBoardSlots", {0, 0}, {1, 1});
        slots.AddComponent<ScoreBoardOrderAnimator>().rowTemplate = ScoreSlotTemplate(pixelScale);
        auto& scores = board.AddComponent<MultiPlayerGamePlayPanelScoreBoardController>();
        scores.rowTemplate = ScoreRowTemplate(pixelScale);
        round.multiPlayerGamePlayPanelScoreBoardController = &scores;

        // The results hang on the canvas and not under the round panel, so hiding the round panel
        // does not hide them.
        round.EndOfroundPanel = &BuildResultsPanel(engine, canvas, pixelScale);
        panel.SetActive(false); // shown by the intro when the host starts the game
    });
}

} // namespace game
