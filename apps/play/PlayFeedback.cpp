/*
 * Turns game state into overlay feedback: score and miss pop-ups, an aiming dot, bonus markers, a
 * wind arrow and a combo label. Update compares the score and the thrown balls with what it
 * remembered from earlier frames and queues pop-ups; Draw reads that queue, and takes bonuses,
 * wind and combo straight from the engine. The two share the remembered round, and Draw shows
 * nothing while it is null, so Update has to run first in a frame. World points reach the screen
 * through one projection helper, which also says whether they lie ahead of the camera.
 */
#include "apps/play/PlayFeedback.h"

#include "apps/play/UiFonts.h"
#include "apps/play/WidgetShapes.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/hoop/Hoop.h"
#include "game/hoop/HoopBehaviour.h"
#include "game/modes/AdventureGamePlayController.h"
#include "game/modes/FreeStyleGamePlayController.h"
#include "game/shot/BasketBall.h"
#include "game/shot/BonusBehaviour.h"
#include "game/shot/Player.h"
#include "platform/l10n/Localization.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <imgui.h>
#include <optional>

namespace dribbix::play {
namespace {

constexpr float PI = 3.14159265f;
// Wind weaker than this is calm: no arrow.
constexpr float CALM_WIND = 0.05f;

struct Projected {
    glm::vec2 at{0.0f}; // draw-list pixels
    bool inFront = false;
};

// Maps a world point to pixels, y down. A point in the camera's own plane has w near 0 and cannot
// be divided, so it comes back as (0, 0) and not in front; callers check inFront before using the
// position as a real spot.
Projected Project(const engine::Camera& camera, glm::vec3 world, glm::vec2 screen) {
    const glm::vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * glm::vec4(world, 1.0f);
    if (std::abs(clip.w) < 1e-6f) return {};
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Behind the camera the projection mirrors; flip it so an edge marker points the right way.
    if (clip.w < 0) ndc = -ndc;
    // NDC runs from -1 to 1 with y up, pixels from the top left with y down, hence the opposite
    // sign on y: NDC (0, 1) on a 1080 wide screen becomes (540, 0).
    return {{(ndc.x * 0.5f + 0.5f) * screen.x, (0.5f - ndc.y * 0.5f) * screen.y}, clip.w > 0};
}

// The first active hoop that has a rim, or null; the caller then keeps its default spot for the
// pop-up.
const game::Hoop* ActiveHoop(const engine::Engine& engine) {
    for (const game::Hoop* hoop : engine.FindObjectsOfType<game::Hoop>())
        if (hoop->isActiveAndEnabled() && hoop->rim.get()) return hoop;
    return nullptr;
}

// Gives the running round's score, and sets round to its controller's address. That address serves
// as an identity to compare between frames and is not dereferenced. Without an active controller,
// round is null and the result empty, which is different from a score of 0.
std::optional<int> RoundScore(const engine::Engine& engine, const void*& round) {
    if (const auto* a = engine.FindObjectOfType<game::AdventureGamePlayController>();
        a && a->isActiveAndEnabled()) {
        round = a;
        return a->GetScore();
    }
    if (const auto* f = engine.FindObjectOfType<game::FreeStyleGamePlayController>();
        f && f->isActiveAndEnabled()) {
        round = f;
        return f->GetScore();
    }
    round = nullptr;
    return std::nullopt;
}

// The outline is four dark copies shifted left, right, up and down beneath the text. alpha fades
// the outline alone, so a caller that fades text must also put the same alpha into colour.
void OutlinedText(ImDrawList& list, ImFont* font, float size, glm::vec2 centre, ImU32 colour, float alpha,
                  const char* text) {
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, text);
    const ImVec2 at(centre.x - extent.x / 2, centre.y - extent.y / 2);
    const float o = std::max(1.5f, size * 0.04f);
    const ImU32 dark = ToU32({0.05f, 0.03f, 0.02f, 0.8f * alpha});
    for (const ImVec2 d : {ImVec2(-o, 0), ImVec2(o, 0), ImVec2(0, -o), ImVec2(0, o)})
        list.AddText(font, size, ImVec2(at.x + d.x, at.y + d.y), dark, text);
    list.AddText(font, size, at, colour, text);
}

// An arrow from its centre pointing at angle (radians, 0 = up the screen, clockwise).
void Arrow(ImDrawList& list, glm::vec2 centre, float length, float angle, ImU32 colour) {
    // Screen y grows downward, so up is -cos: angle 0 gives (0, -1) and a quarter turn gives (1,
    // 0), to the right.
    const glm::vec2 dir(std::sin(angle), -std::cos(angle));
    const glm::vec2 side(-dir.y, dir.x);
    const glm::vec2 tip = centre + dir * (length / 2), tail = centre - dir * (length / 2);
    const glm::vec2 neck = tip - dir * (length * 0.4f);
    auto P = [](glm::vec2 p) { return ImVec2(p.x, p.y); };
    list.AddLine(P(tail), P(neck), colour, length * 0.16f);
    list.AddTriangleFilled(P(tip), P(neck + side * (length * 0.28f)), P(neck - side * (length * 0.28f)),
                           colour);
}

} // namespace

// Pop-ups expire before the early return, so old ones go even when no round is running. Losing the
// round or the camera resets the score baseline and the missed balls.
void PlayFeedback::Update(const engine::Engine& engine, const engine::Camera* camera, glm::vec2 screen) {
    const double now = engine.time().time;
    std::erase_if(popups_, [now](const Popup& p) { return now - p.since > POPUP_SECONDS; });
    const void* round = nullptr;
    const std::optional<int> score = RoundScore(engine, round);
    if (!score || !camera) {
        lastScore_ = -1;
        lastRound_ = nullptr;
        missed_.clear();
        return;
    }
    // A basket: the points rise from the rim.
    if (round == lastRound_ && lastScore_ >= 0 && *score > lastScore_) {
        glm::vec2 at(screen.x / 2, screen.y * 0.4f);
        if (const game::Hoop* hoop = ActiveHoop(engine))
            if (const Projected p = Project(*camera, hoop->rim.get()->transform().position(), screen);
                p.inFront)
                at = p.at;
        // The position is stored in pixels, so the pop-up stays put on screen when the camera
        // moves afterwards.
        popups_.push_back({"+" + std::to_string(*score - lastScore_), at, now, false});
    }
    lastScore_ = *score;
    lastRound_ = round;
    // A miss: a thrown ball down on the floor without a basket.
    for (const game::BasketBall* ball : engine.FindObjectsOfType<game::BasketBall>()) {
        if (!ball->isThrown || !ball->didTouchFloor || ball->didMakeScore) continue;
        // A ball can stay on the floor for many frames; remembering its id gives it one cross
        // instead of one per frame.
        if (!missed_.insert(ball->gameObject().id()).second) continue;
        const Projected p = Project(*camera, ball->transform().position(), screen);
        popups_.push_back({"", p.inFront ? p.at : glm::vec2(screen.x / 2, screen.y * 0.55f), now, true});
    }
}

void PlayFeedback::Draw(ImDrawList& list, const UiFonts& fonts, const engine::Engine& engine,
                        const engine::Camera* camera, glm::vec2 screen) const {
    if (!camera || lastRound_ == nullptr) return;
    const double now = engine.time().time;
    // Sizes are laid out for 1080 x 2340 and follow the tighter axis: 540 x 1170 gives 0.5. The
    // constants added to scaled sizes below keep marks legible on small screens.
    const float unit = std::min(screen.x / 1080.0f, screen.y / 2340.0f);

    // The aiming dot the hints speak of.
    const glm::vec2 centre = screen / 2.0f;
    list.AddCircleFilled(ImVec2(centre.x, centre.y), 9 * unit + 2, ToU32({0, 0, 0, 0.45f}), 20);
    list.AddCircleFilled(ImVec2(centre.x, centre.y), 6 * unit + 1.5f, ToU32({1, 1, 1, 0.95f}), 20);

    // Bonuses: a ring around each in view, an arrow at the edge toward each out of it.
    for (const game::BonusBehaviour* bonus : engine.FindObjectsOfType<game::BonusBehaviour>()) {
        if (!bonus->isActiveAndEnabled()) continue;
        const Projected p = Project(*camera, bonus->transform().position(), screen);
        const float pulse = 0.5f + 0.5f * std::sin(float(now) * 6);
        const ImU32 gold = ToU32({1.0f, 0.85f, 0.2f, 0.6f + 0.4f * pulse});
        const float margin = 60 * unit + 10;
        const bool onScreen = p.inFront && p.at.x > margin && p.at.x < screen.x - margin && p.at.y > margin &&
                              p.at.y < screen.y - margin;
        if (onScreen) {
            const float r = (70 + 12 * pulse) * unit + 6;
            list.AddCircle(ImVec2(p.at.x, p.at.y), r, gold, 32, 6 * unit + 1.5f);
            Arrow(list, p.at - glm::vec2(0, r + 45 * unit), 60 * unit + 8, PI, gold);
        } else {
            // From the centre toward the bonus, clamped to the screen's edge.
            glm::vec2 dir = p.at - centre;
            // A bonus projected onto the centre has no direction to follow, so its arrow points
            // up.
            if (glm::length(dir) < 1) dir = {0, -1};
            const glm::vec2 half = centre - glm::vec2(margin);
            // The smaller ratio is the border reached first. With half (470, 1100) and dir (940,
            // 550) the ratios are 0.5 and 2, so the marker stops at the side border. A scale above
            // 1 pushes a point behind the camera, projected inside the screen, out to the edge.
            const float scale = std::min(std::abs(half.x / (dir.x == 0 ? 1e-6f : dir.x)),
                                         std::abs(half.y / (dir.y == 0 ? 1e-6f : dir.y)));
            const glm::vec2 edge = centre + dir * scale;
            const float angle = std::atan2(dir.x, -dir.y);
            list.AddCircleFilled(ImVec2(edge.x, edge.y), 48 * unit + 6, ToU32({0.1f, 0.08f, 0.02f, 0.6f}),
                                 24);
            Arrow(list, edge, 70 * unit + 8, angle, gold);
        }
    }

    // Wind: an arrow seen from above the phone (up the screen is away from it) and its strength.
    if (const auto* hoop = engine.FindObjectOfType<game::HoopBehaviour>()) {
        const glm::vec3 wind = hoop->windDirection;
        const float strength = glm::length(glm::vec2(wind.x, wind.z));
        if (strength > CALM_WIND) {
            const glm::vec3 forward = camera->transform().rotation() * glm::vec3(0, 0, 1);
            const glm::vec3 right = camera->transform().rotation() * glm::vec3(1, 0, 0);
            // Wind is split along the camera's horizontal heading, ignoring its tilt. The tiny
            // offset keeps normalize from a zero vector when the camera looks straight up or down.
            const float away =
                glm::dot(glm::vec2(wind.x, wind.z), glm::normalize(glm::vec2(forward.x, forward.z) + 1e-6f));
            const float across =
                glm::dot(glm::vec2(wind.x, wind.z), glm::normalize(glm::vec2(right.x, right.z) + 1e-6f));
            const glm::vec2 at(screen.x * 0.5f, screen.y * 0.155f);
            list.AddCircleFilled(ImVec2(at.x, at.y), 62 * unit + 6, ToU32({0.05f, 0.07f, 0.12f, 0.6f}), 32);
            // Wind blowing straight away gives angle 0, up the screen; wind purely to the right
            // gives a quarter turn clockwise.
            Arrow(list, at, 80 * unit + 8, std::atan2(across, away), ToU32({0.6f, 0.9f, 1.0f, 1.0f}));
            char text[32];
            std::snprintf(text, sizeof text, "%.1f", strength);
            OutlinedText(list, fonts.display, 54 * unit + 6, at + glm::vec2(0, 95 * unit + 8),
                         ToU32({0.8f, 0.95f, 1, 1}), 1, text);
        }
    }

    // Combo: the streak's multiplier over the held or flying combo ball's kind, while the player throws
    // (not under the countdown, the results or the pause panel).
    const auto* thrower = engine.FindObjectOfType<game::Player>();
    const bool throwing = thrower && !thrower->isPaused;
    for (const game::BasketBall* ball : engine.FindObjectsOfType<game::BasketBall>()) {
        if (!throwing || !ball->isComboActive || !ball->isActiveAndEnabled()) continue;
        std::string label = "Combo";
        if (auto* l10n = engine.Service<platform::Localization>()) label = l10n->GetText("feature_combo");
        char text[64];
        std::snprintf(text, sizeof text, "%s  x%.1f", label.c_str(), ball->GetComboScoreMultiplier());
        const float pulse = 1 + 0.06f * std::sin(float(now) * 8);
        OutlinedText(list, fonts.display, (110 * unit + 10) * pulse, {screen.x / 2, screen.y * 0.78f},
                     ToU32({1.0f, 0.5f, 0.15f, 1}), 1, text);
        // One label is enough, however many balls carry the combo.
        break;
    }

    // Pop-ups: points rise and fade; a miss shakes a red cross.
    for (const Popup& p : popups_) {
        const float t = float((now - p.since) / POPUP_SECONDS);
        // Fully opaque until t = 0.375, then fading evenly to nothing at t = 1.
        const float alpha = std::clamp(1.6f * (1 - t), 0.0f, 1.0f);
        if (p.miss) {
            const std::string_view glyph = fonts.icons ? IconGlyph("close") : std::string_view("X");
            const float shake = 14 * unit * std::sin(t * 40) * (1 - t);
            OutlinedText(list, fonts.display, 160 * unit + 12, p.at + glm::vec2(shake, 0),
                         ToU32({1.0f, 0.2f, 0.15f, alpha}), alpha, std::string(glyph).c_str());
        } else {
            // Fast at first, then slowing: three quarters of the height is covered by half time.
            const float rise = 260 * unit * (1 - (1 - t) * (1 - t));
            // Swells from half size to 1.1 in the first 15% of its life, then eases to 1.0 by the
            // end.
            const float grow = t < 0.15f ? 0.5f + t / 0.15f * 0.6f : 1.1f - 0.1f * t;
            OutlinedText(list, fonts.display, (150 * unit + 14) * grow, p.at - glm::vec2(0, rise),
                         ToU32({1.0f, 0.86f, 0.25f, alpha}), alpha, p.text.c_str());
        }
    }
}

} // namespace dribbix::play
