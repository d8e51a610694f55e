// The lobby on real phones of one session: who is listed where, in which colour, what the start and
// exit controls do, the version check of a joining phone and the launch of the game from the lobby.
#include "engine/ui/UiLayout.h"
#include "game/core/GameStateTracker.h"
#include "game/core/LevelLoader.h"
#include "game/core/PlayerPrefsHandler.h"
#include "game/core/SceneSizes.h"
#include "game/multiplayer/CharacterBehaviour.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/multiplayer/NetworkStates.h"
#include "game/services/TextLocalizer.h"
#include "platform/desktop/l10n/DesktopLocalization.h"
#include "platform/qr/QrCodec.h"
#include "tests/lobby/LobbyFixture.h"

namespace lobby_test {
namespace {

using game::CharacterObjectRegistry;

// The host went through its menu, where the leaderboard sign-in stored its player's name.
const std::string HOST = "phone0";

TEST(LobbyTest, AHostAloneListsItselfAboveThreeEmptyRowsShowsTheCodeAndMayStart) {
    LobbyPhones lobby({{"Host Phone"}});
    ASSERT_TRUE(lobby.Host());
    EXPECT_EQ(lobby.Rows(0), (std::vector<Row>{Player(HOST, RED), Empty(), Empty(), Empty()}));

    // The session code: the session's name, drawn sharp, about 80 % of the screen wide and square.
    engine::Engine& host = lobby[0].engine();
    const auto* image = host.Find("QRimage")->GetComponent<engine::Image>();
    ASSERT_TRUE(image->sprite.texture);
    EXPECT_TRUE(image->sprite.pointFilter);
    const auto* codec = host.Service<platform::QrCodec>();
    EXPECT_EQ(image->sprite.texture->rgba, codec->Encode(lobby.Session(), 256, 256));
    const auto box = image->gameObject().GetComponent<engine::RectBox>()->ScreenRect();
    const auto canvas = engine::RectBox::CanvasRect(host.screen());
    EXPECT_NEAR(box.width / canvas.width, 0.8f, 0.02f);
    EXPECT_NEAR(box.height / box.width, 1.0f, 0.02f);

    // The host's own record counts: the level list opens in its multiplayer form.
    ASSERT_TRUE(lobby.Tap(0, "LobbyStartButton"));
    EXPECT_TRUE(lobby.Shown(0, "SceneListWindow"));
    EXPECT_FALSE(lobby.Shown(0, "LobbyMenu"));
    EXPECT_FALSE(lobby.Shown(0, "LevelListFreeStyleButton"));
    EXPECT_FALSE(host.Find("LevelButton_LEVEL_CLASSIC")->FindChild("Stars")->activeSelf());
}

TEST(LobbyTest, PlayersGetTheColoursOfTheirArrivalAndTheListShowsTheFirstFour) {
    LobbyPhones lobby({{"Host Phone"}, {"Pixel"}, {"Galaxy"}, {"Unknown"}, {"Fifth"}});
    // A stored name wins over the device's.
    lobby[2].In(
        [] { game::PlayerPrefsHandler::SetString_Encyrpted(game::PlayerPrefsHandler::USER_NAME, u"Anna"); });
    ASSERT_TRUE(lobby.Host());
    for (int i = 1; i < 5; ++i)
        ASSERT_TRUE(lobby.JoinLobby(i)) << "phone " << i;
    const std::vector<Row> listed{Player(HOST, RED), Player("Pixel", GREEN), Player("Anna", BLUE),
                                  Player("Player", AMBER)};
    const auto hostRecords = [&] {
        return lobby[0].In([] { return CharacterObjectRegistry::AllPlayersDictionary().size(); });
    };
    // Every phone lists the same players in the same colours once the host's colours have gone round.
    ASSERT_TRUE(lobby.phones().RunUntil(
        [&] { return hostRecords() == 5 && lobby.Rows(0) == listed && lobby.Rows(4) == listed; }, MAX_ROUNDS))
        << testing::PrintToString(lobby.Rows(0)) << "\n"
        << testing::PrintToString(lobby.Rows(4));
    // The fifth player is in the host's registry, white, but has no row.
    lobby[0].In([] {
        const auto records = CharacterObjectRegistry::AllPlayersDictionary().Records();
        ASSERT_EQ(records.size(), 5u);
        EXPECT_EQ(records[4]->userName, "Fifth");
        EXPECT_EQ(records[4]->color, WHITE);
    });
}

TEST(LobbyTest, ANameChangeShowsAtOnceAndAPlayerLeavingFromTheMiddleMovesTheOthersUp) {
    LobbyPhones lobby({{"Host Phone"}, {"Pixel"}, {"Galaxy"}, {"Nokia"}});
    ASSERT_TRUE(lobby.Host());
    for (int i = 1; i < 4; ++i)
        ASSERT_TRUE(lobby.JoinLobby(i)) << "phone " << i;
    ASSERT_TRUE(lobby.phones().RunUntil([&] { return lobby.Rows(0)[3].name == "Nokia"; }, MAX_ROUNDS));

    // The owner renames its player: every list shows it as soon as the change arrives.
    lobby[2].In([&] {
        const auto own = CharacterObjectRegistry::MyCharacter();
        game::Character::Of(own->entity())->Name("Zoe");
    });
    ASSERT_TRUE(lobby.phones().RunUntil([&] { return lobby.Rows(0)[2].name == "Zoe"; }, MAX_ROUNDS));
    EXPECT_EQ(lobby.Rows(2)[2].name, "Zoe");

    // The second player leaves while the host looks at the level list: its phone is back in the menu
    // without a session, and the later players move up one row on every list.
    ASSERT_TRUE(lobby.Tap(0, "LobbyStartButton"));
    ASSERT_TRUE(lobby.Tap(1, "LobbyClientExitButton"));
    const std::vector<Row> after{Player(HOST, RED), Player("Zoe", BLUE), Player("Nokia", AMBER), Empty()};
    ASSERT_TRUE(
        lobby.phones().RunUntil([&] { return lobby.Rows(0) == after && lobby.Rows(3) == after; }, MAX_ROUNDS))
        << testing::PrintToString(lobby.Rows(0)) << "\n"
        << testing::PrintToString(lobby.Rows(3));
    EXPECT_EQ(lobby[1].engine().activeSceneName(), game::SceneNames::MENU);
    EXPECT_FALSE(lobby.Layer(1).IsRunning());
    ASSERT_TRUE(lobby.Tap(0, "LevelListCloseButton"));
    EXPECT_EQ(lobby.Rows(0), after);
}

// A joining phone enters the lobby only with the host's major and minor version; one that fails the
// check stays on the loading screen, and stays there when the host launches the game.
TEST(LobbyTest, TheVersionCheckLetsInOnlyMatchingPhonesAndTheLaunchLeavesTheOthersWhereTheyAre) {
    struct Case {
        std::string host;
        std::vector<std::string> clients;
        std::vector<const char*> outcomes; // "passed" or the text key the phone is held with
    };
    const std::vector<Case> cases{
        {"1.4.0", {"1.4.7", "1.3.9"}, {"passed", "you_update_game"}},
        {"1.3.9", {"1.4.0", "1.3.2"}, {"server_update_game", "passed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("host " + c.host);
        std::vector<LobbyPhones::PhoneSetup> setups{{"Host Phone", c.host}};
        for (size_t i = 0; i < c.clients.size(); ++i)
            setups.push_back({"Client " + std::to_string(i + 1), c.clients[i]});
        LobbyPhones lobby(setups);
        engine::LogCapture log;
        ASSERT_TRUE(lobby.Host());
        for (int i = 1; i <= int(c.clients.size()); ++i) {
            SCOPED_TRACE("client " + c.clients[size_t(i - 1)]);
            ASSERT_TRUE(lobby.Join(i));
            const std::string outcome = c.outcomes[size_t(i - 1)];
            if (outcome == "passed") {
                ASSERT_TRUE(
                    lobby.phones().RunUntil([&] { return lobby.ScreenOpen(i, "ClientScreen"); }, MAX_ROUNDS));
                EXPECT_EQ(lobby[i].In([] { return game::GameStateTracker::gameMode; }),
                          game::GameMode::Client);
                continue;
            }
            const std::string held =
                lobby[i].In([&] { return game::LocalizedText(lobby[i].engine(), outcome); });
            ASSERT_TRUE(lobby.phones().RunUntil([&] { return lobby.LoadingText(i) == held; }, MAX_ROUNDS));
            lobby.phones().Seconds(0.5);
            EXPECT_EQ(lobby.LoadingText(i), held);
            EXPECT_TRUE(lobby.Shown(i, "LoadingScreen"));
            EXPECT_TRUE(lobby[i].log().Contains("serverBigVersion: " + c.host.substr(0, 3)));
            EXPECT_TRUE(lobby[i].log().Contains("appBigVersion: " + c.clients[size_t(i - 1)].substr(0, 3)));
        }
        // Only the phones that passed have a player: the host lists itself and them.
        EXPECT_TRUE(lobby.phones().RunUntil(
            [&] {
                return lobby[0].In([] { return CharacterObjectRegistry::AllPlayersDictionary().size(); }) ==
                       2;
            },
            MAX_ROUNDS));
        lobby.phones().Seconds(0.5);
        EXPECT_EQ(lobby[0].In([] { return CharacterObjectRegistry::AllPlayersDictionary().size(); }), 2u);

        lobby[0].In([&] { game::LevelLoader(lobby[0].engine()).LoadScene(game::SceneNames::LEVEL_CLASSIC); });
        ASSERT_TRUE(lobby.phones().RunUntil(
            [&] {
                for (int i = 0; i < lobby.phones().size(); ++i) {
                    const bool passed = i == 0 || std::string(c.outcomes[size_t(i - 1)]) == "passed";
                    if (passed && lobby[i].engine().activeSceneName() != game::SceneNames::LEVEL_CLASSIC)
                        return false;
                }
                return true;
            },
            MAX_ROUNDS));
        lobby.phones().Seconds(0.5);
        for (int i = 1; i <= int(c.clients.size()); ++i) {
            if (std::string(c.outcomes[size_t(i - 1)]) == "passed") continue;
            EXPECT_EQ(lobby[i].engine().activeSceneName(), game::SceneNames::LOBBY);
            EXPECT_TRUE(lobby.Shown(i, "LoadingScreen"));
        }
    }
}

// Every control of every lobby screen takes a press where a finger lands, and the host's way through
// the level list and the size panel loads the game scene on every phone that is in the lobby.
TEST(LobbyTest, EveryShownLobbyControlTakesATapAtItsCentreOnTheWayToTheGame) {
    LobbyPhones lobby({{"Host Phone"}, {"Pixel"}, {"Late"}});
    ASSERT_TRUE(lobby.Host());
    ASSERT_TRUE(lobby.JoinLobby(1));
    const auto everyButtonTakesATap = [&](int phone, const char* screen) {
        SCOPED_TRACE(screen);
        int shown = 0;
        for (auto* button : lobby[phone].engine().FindObjectsOfType<engine::Button>()) {
            std::string why;
            EXPECT_TRUE(engine::TapPoint(lobby[phone].engine(), button->gameObject(), why))
                << button->gameObject().name() << ": " << why;
            ++shown;
        }
        EXPECT_GT(shown, 0);
    };
    everyButtonTakesATap(0, "server screen");
    everyButtonTakesATap(1, "client screen");

    ASSERT_TRUE(lobby.Tap(0, "LobbyStartButton"));
    everyButtonTakesATap(0, "level list");
    ASSERT_TRUE(lobby.Tap(0, "LevelListCloseButton"));
    EXPECT_TRUE(lobby.Shown(0, "ServerScreen"));
    ASSERT_TRUE(lobby.Tap(0, "LobbyStartButton"));
    ASSERT_TRUE(lobby.Tap(0, "LevelButton_LEVEL_CLASSIC"));
    everyButtonTakesATap(0, "size panel");
    ASSERT_TRUE(lobby.Tap(0, "SizeBackButton"));
    ASSERT_TRUE(lobby.Tap(0, "LevelButton_LEVEL_CLASSIC"));
    ASSERT_TRUE(lobby.Tap(0, "TableSizeButton"));
    ASSERT_TRUE(lobby.Tap(0, "FloorSizeButton"));
    // The host's choice is every phone's.
    EXPECT_EQ(lobby[0].In([] { return game::GameStateTracker::sceneSize; }), game::SceneSizes::Floor);
    EXPECT_TRUE(lobby.phones().RunUntil(
        [&] {
            return lobby[1].In([] { return game::GameStateTracker::sceneSize; }) == game::SceneSizes::Floor;
        },
        MAX_ROUNDS));
    ASSERT_TRUE(lobby.Tap(0, "LaunchButton"));
    ASSERT_TRUE(lobby.phones().RunUntil(
        [&] {
            return lobby[0].engine().activeSceneName() == game::SceneNames::LEVEL_CLASSIC &&
                   lobby[1].engine().activeSceneName() == game::SceneNames::LEVEL_CLASSIC;
        },
        MAX_ROUNDS));
    EXPECT_EQ(lobby[0].In([] { return game::GameStateTracker::levelData->levelName; }), "LEVEL_CLASSIC");
    // The players stay registered into the game.
    EXPECT_EQ(lobby[1].In([] { return CharacterObjectRegistry::AllPlayersDictionary().size(); }), 2u);

    // A phone that joins the running game has not been in the lobby: it is not pulled into the round.
    ASSERT_TRUE(lobby.Connect(2));
    ASSERT_TRUE(
        lobby.phones().RunUntil([&] { return lobby[2].log().Count("Not in the lobby") > 0; }, MAX_ROUNDS));
    lobby.phones().Seconds(0.5);
    EXPECT_NE(lobby[2].engine().activeSceneName(), game::SceneNames::LEVEL_CLASSIC);
}

TEST(LobbyTest, APlayerGoesByItsStoredNameElseByItsDevicesUnlessThatIsUnknown) {
    struct Case {
        std::u16string stored;
        std::string device, name;
    };
    const std::vector<Case> cases{
        {u"Anna", "Pixel 7", "Anna"},      {u"", "Pixel 7", "Pixel 7"},
        {u"Player", "Pixel 7", "Pixel 7"}, {u"Player", "Unknown", "Player"},
        {u"", "unknown", "Player"},        {u"", "<unknown>", "Player"},
        {u"", "<Unknown>", "Player"},      {u"", "unknown phone", "unknown phone"},
        {u"player", "Pixel 7", "player"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::CharacterBehaviour::PlayerName(c.stored, c.device), c.name) << c.device;
}

TEST(LobbyTest, AnEmptyRowReadsPlayerInThePhonesLanguageAndFaintly) {
    struct Case {
        const char* language;
        const char* text;
    };
    for (const Case c : {Case{"en", "Player"}, Case{"de", "Spieler"}}) {
        SCOPED_TRACE(c.language);
        platform::DesktopLocalization localization{c.language};
        engine::Engine engine;
        engine.ProvideService<platform::Localization>(&localization);
        auto& row = engine.CreateObject("Row");
        auto& text = engine.CreateObject("Name", &row).AddComponent<engine::Text>();
        auto& frame = row.AddComponent<engine::Image>();
        auto& player = row.AddComponent<game::LobbyPlayer>();
        player.playerName = &text;
        player.playerFrameImage = &frame;
        player.Show("Anna", WHITE);
        player.Clear();
        EXPECT_EQ(text.text, c.text);
        EXPECT_LT(text.color.a, WHITE.a);
        EXPECT_LT(frame.color.a, text.color.a);
    }
}

} // namespace
} // namespace lobby_test
