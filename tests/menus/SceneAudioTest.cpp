// What the scenes sound like: the menu music fades in with the menu, buttons click, and the one menu-music
// object survives a return to the menu.
#include "engine/audio/Audio.h"
#include "game/ui/BackGroundMusicController.h"
#include "game/ui/ButtonClickSound.h"
#include "tests/menus/MenuTestGame.h"

#include <gtest/gtest.h>

namespace menus_test {
namespace {

engine::AudioSource* MenuMusic(engine::Engine& engine) {
    auto* music = engine.FindObjectOfType<game::BackGroundMusicController>(true);
    return music ? music->audioSource.get() : nullptr;
}

TEST(SceneAudio, TheMenuMusicFadesInAndButtonsClick) {
    MenuTestGame game;
    ASSERT_TRUE(game.StartMenu());
    engine::AudioSource* music = MenuMusic(game.engine);
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying());
    const float early = music->volume();
    game.Seconds(1.0);
    EXPECT_GT(music->volume(), early);

    auto* click = game.engine.Find("WelcomeCloseButton")->GetComponent<game::ButtonClickSound>();
    ASSERT_NE(click, nullptr);
    ASSERT_TRUE(game.Press("WelcomeCloseButton"));
    ASSERT_FALSE(click->audioSource->oneShots().empty());
    EXPECT_EQ(click->audioSource->oneShots().back().clip->name, "ClickSound");

    game.engine.LoadScene(game::SceneNames::MENU);
    game.Frames(2);
    EXPECT_EQ(game.engine.FindObjectsOfType<game::BackGroundMusicController>(true).size(), 1u);
    EXPECT_EQ(MenuMusic(game.engine), music);
}

} // namespace
} // namespace menus_test
