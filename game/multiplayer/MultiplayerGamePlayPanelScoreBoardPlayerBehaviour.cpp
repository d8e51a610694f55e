/*
 * Places one scoreboard row and shows its score. Awake prepares the two sideways swings that
 * setRow copies into a clip, adding the vertical slide; currentRow holds the row last asked for,
 * even while the animation is still under way.
 */
#include "game/multiplayer/MultiplayerGamePlayPanelScoreBoardPlayerBehaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <charconv>
#include <optional>
#include <string>

namespace game {
namespace {

/// The number a score text shows; none for a text that is no number.
std::optional<int32_t> ShownNumber(const std::string& text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses text with trailing characters, such as 12a.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

void MultiplayerGamePlayPanelScoreBoardPlayerBehaviour::Awake() {
    if (!anim) anim = GetComponent<RowMoveAnimation>();
    currentRow = 0;
    // Entries 1 and 3 stay at (0 s, 0).
    const Keyframe keys[3] = {{0.0f, 0.0f}, {0.3f, SIDEWAYS_REACH * pixelScale}, {0.6f, 0.0f}};
    for (int i = 0; i < 3; ++i) {
        upward_keys_x[size_t(2 * i)] = keys[i];
        // The mirror image: with pixelScale 2 the middle key is 40 upward and -40 downward.
        downward_keys_x[size_t(2 * i)] = {keys[i].time, -keys[i].value};
    }
}

void MultiplayerGamePlayPanelScoreBoardPlayerBehaviour::setRow(int target) {
    if (target == currentRow) return;
    RowMoveAnimation* player = anim.get();
    RowMoveAnimation::Clip clip;
    if (currentRow == 0) {
        clip.x = {{0.0f, 0.0f}};
        clip.y = {{0.0f, -rowHeight * float(target)}};
    } else {
        // From where the row stands now, also halfway through another move.
        const glm::vec2 from = player ? player->shift() : glm::vec2(0.0f, -rowHeight * float(currentRow));
        const auto& sideways = currentRow < target ? downward_keys_x : upward_keys_x;
        clip.x.assign(sideways.begin(), sideways.end());
        for (Keyframe& key : clip.x) // the keys at the start (entries 0, 1 and 3)
            if (key.time == 0.0f) key.value = from.x;
        // The slide fills the middle of the 0.6 s swing. With rowHeight 50, a row resting on 3 and
        // sent to 1 goes from -150 to -50.
        clip.y = {{0.15f, from.y}, {0.45f, -rowHeight * float(target)}};
    }
    if (player) {
        const std::string name = std::to_string(engine().random().Range(1, 255));
        player->AddClip(name, std::move(clip));
        player->Play(name);
    }
    currentRow = target;
}

void MultiplayerGamePlayPanelScoreBoardPlayerBehaviour::updateScore(int32_t score) {
    auto* text = scoreText.get();
    if (!text) return;
    // An empty optional differs from any number, so text that is no number also counts as a
    // change.
    if (ShownNumber(text->text) != score) {
        if (auto* animator = text->GetComponent<engine::Animator>()) animator->SetTrigger("makescore");
        engine::Log::Info("animator");
    }
    engine::Log::Info("updateScore " + std::to_string(score));
    text->text = std::to_string(score);
}

} // namespace game
