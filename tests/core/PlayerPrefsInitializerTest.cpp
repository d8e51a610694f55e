/*
 * Starts the main menu's initializer against an in-memory preference store and checks what a first
 * start writes and what later starts leave as it is. Constructing a MenuLaunch is one start of the
 * game: the initializer does its work while the engine is built, with no frame stepped. The store
 * belongs to the fixture and outlives the launches, so two launches in one test behave like two
 * successive starts.
 */
#include "game/core/PlayerPrefsInitializer.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/PlayerPrefsHandler.h"
#include "tests/core/PrefsTestStore.h"

#include <gtest/gtest.h>

using namespace game;

using H = PlayerPrefsHandler;

namespace {

// The first-start table in the order it must be written, as the stored keys themselves.
const std::vector<std::u16string> FIRST_START_KEYS = {
    u"sdagsBBaDqerqL", u"dcibskdjdrqgwkyyma",
    // unlock keys
    u"LEVEL_CLASSIC_SENIOR", u"LEVEL_CLASSIC_TORVEL", u"LEVEL_FOREST", u"LEVEL_FOREST_SENIOR",
    u"LEVEL_FOREST_TORVEL", u"LEVEL_WINTER", u"LEVEL_WINTER_SENIOR", u"LEVEL_WINTER_TORVEL",
    u"LEVEL_HALLOWEEN", u"LEVEL_HALLOWEEN_SENIOR", u"LEVEL_HALLOWEEN_TORVEL", u"LEVEL_BEACH",
    u"LEVEL_BEACH_SENIOR", u"LEVEL_BEACH_TORVEL",
    // star-count keys
    u"asf134sdgdsg5SGE4", u"jqtdbdg245SFH", u"sdghr37LLwer1", u"dag352XXCF", u"qt\u00F6xzxbhFH436",
    u"oodn346SFCBH", u"356dgsqTAT", u"jrw3523bbzz4", u"mwety246bSADG2", u"gsag3521AAz", u"hfwr4252VBBAEg",
    u"kwjsd346SGa", u"my3573dDFHw", u"nnmswerhy346sdg", u"558bSEGHDS83",
    // counters and flags
    u"wtj030THQFheel", u"cylhYAIC067aeud", u"sg21XInl252", u"widp696IAHNvy", u"psstzfdyp6215faq",
    u"zl846vaj38MBA", u"\u0131fgbvvkj246SFHGdfj", u"qrlmzzy8IMV909", u"rosxz808cbuKNE", u"wfCTKND678633",
    u"mzYCWPAkamtk5530", u"vkwzUZXSSW104746"};

// One launch of the main menu: the initializer with its welcome panel, created hidden.
struct MenuLaunch {
    engine::Engine engine;
    engine::GameObject* panel = nullptr;

    MenuLaunch() {
        // Hooks wait until the build function returns, so welcomeMessage is already set when the
        // initializer wakes, although it is assigned after AddComponent.
        engine.Build([&] {
            panel = &engine.CreateObject("WelcomePanel");
            panel->SetActive(false);
            engine.CreateObject("PlayerPrefsInitializer")
                .AddComponent<PlayerPrefsInitializer>()
                .welcomeMessage = panel;
        });
    }
};

struct PlayerPrefsInitializerTest : ::testing::Test {
    ActivePrefStore prefs;
    // The version is a static shared by the whole test program. It is put back in the destructor
    // so that the value set here does not reach other tests.
    std::string savedVersion = engine::Application::version;
    PlayerPrefsInitializerTest() { engine::Application::version = "1.4.2"; }
    ~PlayerPrefsInitializerTest() override { engine::Application::version = savedVersion; }
};

} // namespace

TEST_F(PlayerPrefsInitializerTest, FirstStartWritesTheTableInOrderThenRecordsTheVersion) {
    engine::LogCapture log;
    MenuLaunch launch;

    EXPECT_TRUE(log.Contains("HAS_PLAYED does not exist. This is the first open!"));
    // Comparing the whole list catches a missing, extra, repeated or misplaced write, not just an
    // absent key.
    std::vector<std::u16string> expected = FIRST_START_KEYS;
    expected.push_back(std::u16string(H::LAST_REGISTERED_VERSION)); // the version check's record
    EXPECT_EQ(prefs.store->writtenKeys, expected);

    // Reads the values back through the game's own getters: two keys hold text, HAS_PLAYED holds 1
    // and the remaining integers hold 0.
    for (const PrefKeyInfo& info : H::KeyTable()) {
        SCOPED_TRACE(info.constant);
        if (info.key == H::USER_NAME)
            EXPECT_EQ(H::GetString_Encyrpted(info.key), u"Player");
        else if (info.key == H::LAST_REGISTERED_VERSION)
            EXPECT_EQ(H::GetString_Encyrpted(info.key), u"1.4.2");
        else
            EXPECT_EQ(H::GetInt_Encyrpted(info.key), info.key == H::HAS_PLAYED ? 1 : 0);
    }
    EXPECT_TRUE(launch.panel->activeSelf());
    EXPECT_TRUE(log.Contains("Last Registered Version: 0"));
    EXPECT_EQ(log.Count("Executing 1.2.0"), 0);
}

TEST_F(PlayerPrefsInitializerTest, LaterStartWithTheSameVersionWritesNothing) {
    { MenuLaunch first; }
    // Empties the record of writes but not the stored values, so the second launch still finds the
    // first one's preferences.
    prefs.store->writtenKeys.clear();
    engine::LogCapture log;
    MenuLaunch second;
    EXPECT_TRUE(prefs.store->writtenKeys.empty());
    EXPECT_EQ(log.Count("first open"), 0);
    EXPECT_TRUE(second.panel->activeSelf()) << "the welcome panel shows until the player closed it once";
}

TEST_F(PlayerPrefsInitializerTest, WelcomePanelStaysHiddenOnceClosed) {
    { MenuLaunch first; }
    // Stands for the player closing the panel between the two starts. It has to be stored before
    // the second launch is built, because that is when the panel is decided.
    H::SetInt_Encyrpted(H::WELCOME_MESSAGE_SHOWN, 1);
    MenuLaunch second;
    EXPECT_FALSE(second.panel->activeSelf());
}

TEST_F(PlayerPrefsInitializerTest, CutOffFirstStartLeavesNothingAndRunsAgain) {
    // Refused batches return before anything is recorded, while single writes still pass, which is
    // how the version record gets through below.
    prefs.store->failBatches = true; // the table's transaction never commits
    {
        engine::LogCapture log;
        MenuLaunch cutOff;
        // Nothing of the table; only the version check, which runs after it, wrote its record.
        EXPECT_EQ(prefs.store->writtenKeys,
                  std::vector<std::u16string>{std::u16string(H::LAST_REGISTERED_VERSION)});
        // The missing HAS_PLAYED is what makes the next launch count as a first start, even though
        // a version record already exists.
        EXPECT_FALSE(prefs.store->HasKey(H::HAS_PLAYED));
        EXPECT_EQ(log.Count("could not be written"), 1);
    }
    prefs.store->failBatches = false;
    prefs.store->writtenKeys.clear();
    engine::LogCapture log;
    MenuLaunch next;
    EXPECT_TRUE(log.Contains("HAS_PLAYED does not exist. This is the first open!"));
    for (const std::u16string& key : FIRST_START_KEYS)
        EXPECT_TRUE(prefs.store->HasKey(key));
    EXPECT_EQ(H::GetString_Encyrpted(H::LAST_REGISTERED_VERSION), u"1.4.2");
}
