/*
 * Builds the level list as a grid of buttons driven by two tables, one for the levels and one for
 * the theme looks. For each level a button gets its name from the progress key table, its caption
 * and load method from LEVEL_BUTTONS, and its colour and icon from its theme. The button is then
 * stored in the controller's matching field, so the controller can reach it later. Lock and stars
 * share one place on the button. The window is returned hidden, for the caller to link to the
 * other windows.
 */
#include "engine/core/Engine.h"
#include "game/core/PlayerPrefsHandler.h"
#include "game/modes/StarsController.h"
#include "game/scenes/MenuSceneParts.h"
#include "game/scenes/play/RoundPanelWidgets.h"
#include "game/ui/SceneListController.h"

#include <array>
#include <string>

namespace game {
namespace {

using namespace panels;
using List = SceneListController;

// One level's entry, using pointers to members: button names the controller field that receives
// the finished button, load the method a press calls. The table is LEVEL_COUNT long, and a missing
// entry would still compile but leave null pointers, so a new level needs its own line.
struct LevelButtonRow {
    engine::Ref<engine::GameObject> List::*button;
    void (List::*load)();
    const char* themeKey;
    const char* tierKey;
};

// In play order, the order of the level table.
const std::array<LevelButtonRow, List::LEVEL_COUNT> LEVEL_BUTTONS = {{
    {&List::buttonClassic, &List::LoadLevel_Classic, "theme_classic", "tier_junior"},
    {&List::buttonClassicSenior, &List::LoadLevel_Classic_Senior, "theme_classic", "tier_senior"},
    {&List::buttonClassicTorvel, &List::LoadLevel_Classic_Torvel, "theme_classic", "tier_torvel"},
    {&List::buttonForest, &List::LoadLevel_Forest, "theme_forest", "tier_junior"},
    {&List::buttonForestSenior, &List::LoadLevel_Forest_Senior, "theme_forest", "tier_senior"},
    {&List::buttonForestTorvel, &List::LoadLevel_Forest_Torvel, "theme_forest", "tier_torvel"},
    {&List::buttonWinter, &List::LoadLevel_Winter, "theme_winter", "tier_junior"},
    {&List::buttonWinterSenior, &List::LoadLevel_Winter_Senior, "theme_winter", "tier_senior"},
    {&List::buttonWinterTorvel, &List::LoadLevel_Winter_Torvel, "theme_winter", "tier_torvel"},
    {&List::buttonHalloween, &List::LoadLevel_Halloween, "theme_halloween", "tier_junior"},
    {&List::buttonHalloweenSenior, &List::LoadLevel_Halloween_Senior, "theme_halloween", "tier_senior"},
    {&List::buttonHalloweenTorvel, &List::LoadLevel_Halloween_Torvel, "theme_halloween", "tier_torvel"},
    {&List::buttonBeach, &List::LoadLevel_Beach, "theme_beach", "tier_junior"},
    {&List::buttonBeachSenior, &List::LoadLevel_Beach_Senior, "theme_beach", "tier_senior"},
    {&List::buttonBeachTorvel, &List::LoadLevel_Beach_Torvel, "theme_beach", "tier_torvel"},
}};

struct ThemeLook {
    const char* themeKey;
    engine::Color tile;
    const char* icon;
};

// Each theme's tile colour and icon.
constexpr std::array<ThemeLook, 5> THEME_LOOKS{{
    {"theme_classic", {0.93f, 0.47f, 0.13f, 1.0f}, "classic"},
    {"theme_forest", {0.22f, 0.6f, 0.3f, 1.0f}, "forest"},
    {"theme_winter", {0.3f, 0.62f, 0.9f, 1.0f}, "winter"},
    {"theme_halloween", {0.52f, 0.3f, 0.72f, 1.0f}, "halloween"},
    {"theme_beach", {0.95f, 0.75f, 0.25f, 1.0f}, "beach"},
}};

// Recolours a button that already exists. A theme key without an entry, or a tile lacking one of
// the two components, leaves that part of the look unchanged.
void DressAsThemeTile(engine::GameObject& tile, std::string_view themeKey) {
    for (const ThemeLook& look : THEME_LOOKS) {
        // Compares the text, not the pointers, because themeKey is a string_view.
        if (themeKey != look.themeKey) continue;
        if (auto* image = tile.GetComponent<engine::Image>()) image->color = look.tile;
        if (auto* dress = tile.GetComponent<engine::WidgetLook>()) dress->icon = look.icon;
    }
}

/// The star display of a level button: three stars, each earned or not.
void AddStars(engine::Engine& engine, engine::GameObject& button, const std::string& name) {
    auto& row = Child(engine, button, name.c_str(), {0.1f, 0.05f}, {0.9f, 0.3f});
    auto& stars = row.AddComponent<StarsController>();
    // Pointers to the controller's six fields, so that one loop can fill them; index 0 is star 1.
    engine::Ref<engine::GameObject>* active[] = {&stars.star1active, &stars.star2active, &stars.star3active};
    engine::Ref<engine::GameObject>* passive[] = {&stars.star1passive, &stars.star2passive,
                                                  &stars.star3passive};
    for (int i = 0; i < 3; ++i) {
        // Each star takes a third of the row less 0.05 on either side. For i = 1 that is 0.333 +
        // 0.05 = 0.383 to 0.667 - 0.05 = 0.617.
        const glm::vec2 lo{i / 3.0f + 0.05f, 0.0f}, hi{(i + 1) / 3.0f - 0.05f, 1.0f};
        const std::string n = std::to_string(i + 1);
        auto& on = Child(engine, row, ("Star" + n + "Active").c_str(), lo, hi);
        on.AddComponent<engine::Image>().color = {1.0f, 0.8f, 0.1f, 1.0f};
        on.AddComponent<engine::WidgetLook>().icon = "star";
        // The earned and the unearned star lie on the same spot, so one of the pair has to be off.
        // The row starts with no star earned.
        on.SetActive(false);
        auto& off = Child(engine, row, ("Star" + n + "Passive").c_str(), lo, hi);
        off.AddComponent<engine::Image>().color = {0.3f, 0.3f, 0.3f, 1.0f};
        off.AddComponent<engine::WidgetLook>().icon = "star_empty";
        *active[i] = &on;
        *passive[i] = &off;
    }
    row.SetActive(false); // shown by the list for an open level in Adventure
}

} // namespace

engine::GameObject& AddLevelListWindow(engine::Engine& engine, engine::GameObject& canvas) {
    auto& window = HiddenPanel(engine, canvas, "SceneListWindow", {0.03f, 0.05f}, {0.97f, 0.95f});
    auto& list = window.AddComponent<SceneListController>();
    // Copied into the button callbacks, which test it on each press; without a list a press does
    // nothing.
    const engine::Ref<SceneListController> ref(&list);
    LocalizedLabel(engine, window, "Title", "choose_level", {0.05f, 0.92f}, {0.95f, 0.99f}, 56);

    // Five themes down, three tiers across, each column headed by its tier.
    const char* tiers[] = {"tier_junior", "tier_senior", "tier_torvel"};
    for (int column = 0; column < 3; ++column) {
        // The same start and step as the buttons' columns below, so a change to one must be made
        // to the other. The columns start at 0.03, 0.35 and 0.67.
        const float x = 0.03f + float(column) * 0.32f;
        LocalizedLabel(engine, window, (std::string("TierCaption") + std::to_string(column + 1)).c_str(),
                       tiers[column], {x, 0.885f}, {x + 0.3f, 0.915f}, 34)
            .color = {1.0f, 0.8f, 0.45f, 1.0f};
    }
    const auto levels = PlayerPrefsHandler::LevelKeyTable();
    // The two tables are joined by index alone. If their orders differed, a button would carry the
    // name of one level and load another. The loop stops at the end of the shorter table.
    for (size_t i = 0; i < LEVEL_BUTTONS.size() && i < levels.size(); ++i) {
        const LevelButtonRow& row = LEVEL_BUTTONS[i];
        const float column = float(i % 3), line = float(i / 3);
        // The rows end above the Free Style button.
        const glm::vec2 lo{0.03f + column * 0.32f, 0.76f - line * 0.135f};
        // For i = 7 the button spans 0.35 to 0.65 across and 0.49 to 0.615 up. The last line
        // starts at 0.76 - 4 × 0.135 = 0.22, above the Free Style button, which ends at 0.19.
        const glm::vec2 hi{lo.x + 0.3f, lo.y + 0.125f};
        const std::string name = "LevelButton_" + std::string(levels[i].levelName);
        // The load pointer is copied into the callback, so a press does not go back to the table.
        auto& button =
            ActionButton(engine, window, name.c_str(), row.themeKey, lo, hi, [ref, load = row.load] {
                if (auto* l = ref.get()) (l->*load)();
            });
        auto& object = button.gameObject();
        DressAsThemeTile(object, row.themeKey);
        // Raises the bottom of the theme name to 0.55 of the button. The tier then fits from 0.3
        // to 0.55, and the lock or the stars from 0.05 to 0.3.
        if (auto* label = object.FindChild("Label"))
            if (auto* box = label->GetComponent<engine::RectBox>()) box->anchorMin = {0.0f, 0.55f};
        LocalizedLabel(engine, object, "Tier", row.tierKey, {0.0f, 0.3f}, {1.0f, 0.55f}, 30);
        // Where the stars of an open level go, clear of the name.
        auto& lock = Child(engine, object, list.lockString.c_str(), {0.3f, 0.05f}, {0.7f, 0.3f});
        lock.AddComponent<engine::Image>().color = {0.15f, 0.15f, 0.15f, 0.9f};
        lock.AddComponent<engine::WidgetLook>().icon = "lock";
        // The names of the lock and of the star row are taken from the controller's own strings,
        // so the children match the names it holds.
        AddStars(engine, object, list.starsString);
        // Stores the button object in the field that the table entry names; for the first entry
        // this is list.buttonClassic.
        list.*row.button = &object;
    }

    // Stands outside the level table, as Free Style has no tier, lock or stars, so its field is
    // set by hand.
    list.buttonFreestyle =
        &ActionButton(engine, window, "LevelListFreeStyleButton", "free_style", {0.1f, 0.11f}, {0.9f, 0.19f},
                      [ref] {
                          if (auto* l = ref.get()) l->Load_Free_Style();
                      })
             .gameObject();
    ActionButton(engine, window, "LevelListCloseButton", "back", {0.3f, 0.01f}, {0.7f, 0.08f}, [ref] {
        if (auto* l = ref.get()) l->CloseWindow();
    });
    return window;
}

} // namespace game
