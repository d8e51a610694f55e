#include "engine/core/Log.h"
#include "engine/prefs/TextEncoding.h"
#include "game/core/PlayerPrefsHandler.h"
#include "game/core/SceneNames.h"
#include "game/scenes/GameScenes.h"
#include "platform/desktop/DesktopEngagementServices.h"
#include "tests/services/EngagementFixture.h"

#include <gtest/gtest.h>

// A first launch of the real scenes with the desktop services: by the time the menu runs, the player is
// signed in under the stored name, the reminders are scheduled and crash reporting has started.
class EngagementStartUpTest : public EngagementFixture {};

TEST_F(EngagementStartUpTest, IntroAndMenuStartTheServices) {
    auto& services = platform::ProvideDesktopEngagementServices(engine, folder.path, "alice");
    game::RegisterGameScenes(engine);
    engine.LoadSceneNow(game::SceneNames::INTRO);
    ASSERT_TRUE(engine.RunUntil([&] { return engine.activeSceneName() == game::SceneNames::MENU; }, 120));
    Frames(5);
    services.crashAnalytics.WaitForDependencyCheck();

    EXPECT_EQ(engine::Utf8FromUtf16Lossy(
                  game::PlayerPrefsHandler::GetString_Encyrpted(game::PlayerPrefsHandler::USER_NAME)),
              "alice");
    EXPECT_EQ(services.notifications.Scheduled().size(), 5u);
    EXPECT_TRUE(services.crashAnalytics.IsStarted());
    EXPECT_EQ(services.socialSdk.activations(), 1);
    EXPECT_NE(engine.Find("RateUsPanel", true), nullptr);
}
