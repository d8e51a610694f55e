// Hosting and joining a session from the main menu, phones in one process through the in-memory relay:
// the host and join buttons pressed where a finger lands, the code read off a camera picture of the
// host's QR code, the session-list retries and the client restarts, the reachability watch, and what a
// phone does when its session ends under it.
#include "game/multiplayer/SessionConnector.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/FrameCapture.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameStateTracker.h"
#include "game/core/LoadingScreenController.h"
#include "game/core/SceneNames.h"
#include "game/core/SceneSizes.h"
#include "game/multiplayer/CameraQRScanner.h"
#include "game/multiplayer/CharacterObjectRegistry.h"
#include "game/multiplayer/EntityTemplates.h"
#include "game/multiplayer/NetworkCallbacks.h"
#include "game/multiplayer/NetworkEvents.h"
#include "game/multiplayer/NetworkStates.h"
#include "game/multiplayer/ServerCallbacks.h"
#include "game/multiplayer/SessionWatch.h"
#include "platform/desktop/device/DesktopDevice.h"
#include "platform/net/NetworkLayer.h"
#include "platform/net/SessionRules.h"
#include "platform/qr/QrCodec.h"
#include "tests/support/PhoneHarness.h"
#include "tests/support/QrCameraPictures.h"
#include "tests/support/ScreenTaps.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using game::SessionConnector;
using test_support::HarnessPhone;
using test_support::PhoneHarness;

// RunUntil takes its limit in frames, so waits are written as seconds times this number: 5 * 60
// gives up after 300 frames.
constexpr int64_t FRAMES_PER_SECOND = 60;
// A code that can be read but names no session, for tests in which the search has to fail.
constexpr const char* OTHER_CODE = "https://example.com/";

// Silences the log on stderr for the length of a test; the phones' own logs still fill and can be
// searched. The end always switches stderr back on, whatever it was before, so two of these must
// not be nested.
struct QuietLog {
    QuietLog() { engine::Log::SetStderr(false); }
    ~QuietLog() { engine::Log::SetStderr(true); }
};

// Needs the phone's network service to be present. Call it inside In, as the tests do, so that the
// layer runs with that phone's state in place.
platform::net::NetworkLayer& Layer(HarnessPhone& phone) {
    return *phone.engine().Service<platform::net::NetworkLayer>();
}

// Null when the phone has no connection object, for instance after WithoutConnector. Tests that
// use the result directly must therefore still have the menu's own one.
SessionConnector* Connector(HarnessPhone& phone) {
    return phone.engine().FindObjectOfType<SessionConnector>();
}

bool Shown(HarnessPhone& phone, const char* name) {
    return phone.engine().Find(name) != nullptr;
}

// Gives an empty text when there is no loading screen or no message on it, so a comparison fails
// with a readable difference instead of a crash.
std::string LoadingText(HarnessPhone& phone) {
    const auto* loading = phone.engine().FindObjectOfType<game::LoadingScreenController>();
    const auto* text = loading ? loading->messageText.get() : nullptr;
    return text ? text->text : std::string();
}

/// A tap at the control's centre through the phone's pointer routing; only that phone runs meanwhile.
testing::AssertionResult TapOn(HarnessPhone& phone, const std::string& name) {
    return phone.In(
        [&] { return test_support::Tap(phone.engine(), phone.engine().Find(name), [&] { phone.Step(); }); });
}

/// From the start scene to the multiplayer menu, as a player gets there on a first start.
testing::AssertionResult OpenMultiplayerMenu(PhoneHarness& phones, int i) {
    // Returns at once when the menu is already open, so callers need not know where the phone
    // stands.
    if (Shown(phones[i], "MultiplayerMenu")) return testing::AssertionSuccess();
    if (!phones.RunUntil([&] { return phones[i].engine().activeSceneName() == game::SceneNames::MENU; },
                         5 * FRAMES_PER_SECOND))
        return testing::AssertionFailure() << "phone " << i << " never reached the menu";
    // The order follows a first start: the welcome panel is closed, the multiplayer menu opened,
    // and the information shown with it closed. The first tap that fails ends the walk and is
    // reported with the name of its control.
    for (const char* control : {"WelcomeCloseButton", "MultiplayerButton", "MultiInfoCloseButton"})
        if (auto tapped = TapOn(phones[i], control); !tapped) return tapped << " (" << control << ")";
    return testing::AssertionSuccess();
}

/// The phone's camera sees a screen that shows the code as the lobby does.
void ShowCode(HarnessPhone& phone, const std::string& code) {
    phone.In([&] {
        engine::Engine& e = phone.engine();
        const int w = e.screen().width, h = e.screen().height;
        // The code is drawn at 256 by 256, set into a lobby screen and then photographed at the
        // size of this phone's own screen. The scanner therefore has to find it in a whole camera
        // picture, not in a clean code.
        const std::vector<uint8_t> rgba = e.Service<platform::QrCodec>()->Encode(code, 256, 256);
        const engine::RgbImage picture = testsupport::CameraPicture(testsupport::LobbyScreen(rgba, 256, w, h),
                                                                    testsupport::QrShot{}, w, h);
        // The picture is copied into the source, which outlives this function. The camera goes on
        // seeing the same code in every frame until the source is replaced.
        e.System<engine::FrameCapture>().source = [picture] { return picture; };
    });
}

/// Takes the menu's session connection away, so the layer is driven by the test alone.
void WithoutConnector(HarnessPhone& phone) {
    // Does nothing when the object is already gone. The test on network ids relies on this, as
    // each phone there passes through here once as host and once as client.
    phone.In([&] {
        if (auto* connector = Connector(phone)) phone.engine().DestroyNow(&connector->gameObject());
    });
}

/// Hosts a session under the name through the layer alone, as no menu does: no lobby follows.
void HostDirectly(HarnessPhone& phone, const std::string& name) {
    WithoutConnector(phone);
    phone.In([&] { Layer(phone).StartServer(-1); });
    // Gives the session up to 30 frames to start, stepping this phone alone. No failure is
    // reported from here; a session that did not come up shows later, when the joining phone never
    // finds it listed.
    for (int i = 0; i < 30 && !phone.In([&] { return Layer(phone).IsConnected(); }); ++i) {
        phone.Step();
        // The name can be given only once the layer has become a server, and the test for an empty
        // name keeps it from being given again in the following frames.
        if (phone.In([&] { return Layer(phone).SessionName().empty() && Layer(phone).IsServer(); }))
            phone.In([&] { Layer(phone).SetServerSessionName(name); });
    }
}

/// Joins the listed session of that name through the layer alone.
testing::AssertionResult JoinDirectly(PhoneHarness& phones, HarnessPhone& client, const std::string& name) {
    // Goes first, because the menu's connector would otherwise act on the same layer and could
    // start a connection of its own.
    WithoutConnector(client);
    client.In([&] {
        Layer(client).StartClient(-1);
        Layer(client).SearchSession(name);
    });
    // Returns a copy of the listing, so nothing points into the layer's list after In has ended.
    // An empty result means the name is not listed yet.
    const auto listed = [&] {
        return client.In([&]() -> std::optional<platform::net::SessionListing> {
            for (const auto& session : Layer(client).SessionList())
                if (session.name == name) return session;
            return std::nullopt;
        });
    };
    if (!phones.RunUntil([&] { return listed().has_value(); }, 5 * FRAMES_PER_SECOND))
        return testing::AssertionFailure() << name << " was never listed";
    // Looked up afresh, but no frame has run since the wait ended, so the session is still in the
    // list and the optional holds a value.
    client.In([&] { Layer(client).Connect(*listed()); });
    if (!phones.RunUntil([&] { return client.In([&] { return Layer(client).IsConnected(); }); },
                         5 * FRAMES_PER_SECOND))
        return testing::AssertionFailure() << "never connected to " << name;
    return testing::AssertionSuccess();
}

/// Launched phones in the menu; phone 0 hosts a session of that name and phone 1 joins it, both through
/// the layer alone.
testing::AssertionResult InOneSession(PhoneHarness& phones, const std::string& name) {
    phones.Launch();
    // The second lets the phones reach the menu. The connector must exist by the time the helpers
    // below remove it; one that appeared later would be left in place.
    phones.Seconds(1.0);
    HostDirectly(phones[0], name);
    return JoinDirectly(phones, phones[1], name);
}

/// Phone 0 hosts and phone 1 joins, each through its menu, until both show the lobby.
/// hosting runs right after the host button's tap.
testing::AssertionResult HostAndJoin(PhoneHarness& phones, std::string* sessionName = nullptr,
                                     const std::function<void()>& hosting = {}) {
    for (int i = 0; i < 2; ++i)
        if (auto opened = OpenMultiplayerMenu(phones, i); !opened) return opened;
    if (auto tapped = TapOn(phones[0], "HostButton"); !tapped) return tapped;
    // Runs before any further step, so the callback still sees what the tap itself brought up,
    // such as the loading screen. By the time the lobby is reached that is gone.
    if (hosting) hosting();
    if (!phones.RunUntil([&] { return phones[0].engine().activeSceneName() == game::SceneNames::LOBBY; },
                         5 * FRAMES_PER_SECOND))
        return testing::AssertionFailure() << "the host never reached the lobby";
    // HostName is a static member although several phones share the process. In puts the phone's
    // own statics in place, so this must be read inside it to get phone 0's name.
    const std::string name = phones[0].In([] { return SessionConnector::HostName; });
    if (sessionName) *sessionName = name;
    if (auto tapped = TapOn(phones[1], "JoinButton"); !tapped) return tapped;
    // The name passes to the other phone only as a picture in front of its camera, just as between
    // two real phones; nothing is handed over in code.
    ShowCode(phones[1], name);
    if (!phones.RunUntil(
            [&] {
                // Asks for the scene and the connection together, so callers can use the session
                // right away. The longer limit leaves room for reading the code, looking up the
                // session and loading the lobby.
                return phones[1].engine().activeSceneName() == game::SceneNames::LOBBY &&
                       phones[1].In([&] { return Layer(phones[1]).IsConnected(); });
            },
            10 * FRAMES_PER_SECOND))
        return testing::AssertionFailure() << "the joining phone never reached the lobby";
    return testing::AssertionSuccess();
}

TEST(SessionConnector, HostAndJoinButtonsTakeBothPhonesIntoTheHostsSession) {
    QuietLog quiet;
    // Versions that differ after their first three characters play together.
    const char* versions[] = {"1.4.0", "1.4.7"};
    PhoneHarness phones({.phones = 2, .seed = 5, .configure = [&](int i, dribbix::GameOptions& options) {
                             options.appVersion = versions[i];
                         }});
    phones.Launch();
    std::string name;
    ASSERT_TRUE(HostAndJoin(phones, &name, [&] {
        EXPECT_TRUE(Shown(phones[0], "LoadingScreen"));
        EXPECT_EQ(LoadingText(phones[0]), "Creating match...");
    }));
    // A random GUID in its 36-character lower-case text form.
    EXPECT_TRUE(std::regex_match(
        name, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << name;
    EXPECT_TRUE(phones[0].log().Contains("Server session created"));
    // The mode is static too, and the two phones must differ in it: Server here and Client on the
    // joining phone below.
    EXPECT_EQ(phones[0].In([] { return game::GameStateTracker::gameMode; }), game::GameMode::Server);
    // The name in the joining phone's log shows that the code was read correctly from the picture;
    // the other two lines show that the connection was tried and then made.
    for (const char* line : {name.c_str(), "Connecting session", "Connected"})
        EXPECT_TRUE(phones[1].log().Contains(line)) << line;
    // The code is looked up only once it is read: the search at the scan finds nothing yet, the answer
    // to the look-up connects.
    EXPECT_EQ(phones[1].log().Count("Connection Attempt Left"), 1);
    EXPECT_EQ(phones[1].In([] { return game::GameStateTracker::gameMode; }), game::GameMode::Client);
    // The joined sound goes on playing in the lobby, which loads in the frame the phone is let in.
    EXPECT_TRUE(phones[1].In([&] {
        // Any source may be the one playing the sound, so all of them are searched for a running
        // shot of that clip. Finding none would mean that loading the lobby had cut it off.
        for (const auto* source : phones[1].engine().FindObjectsOfType<engine::AudioSource>())
            for (const auto& shot : source->oneShots())
                if (shot.clip->name == "joinedSound") return true;
        return false;
    }));
    // Past the version check: the client screen instead of the loading screen.
    EXPECT_TRUE(phones.RunUntil(
        [&] { return Shown(phones[1], "ClientScreen") && !Shown(phones[1], "LoadingScreen"); },
        5 * FRAMES_PER_SECOND));
    // The host hears the players' anchor reports; every phone hears the game-wide events.
    const auto listeners = [&](int i) {
        // Counts the two kinds of listener on one phone, the game-wide ones first. Two of a kind
        // would handle each event twice, so the exact numbers matter.
        return phones[i].In([&] {
            const engine::Engine& e = phones[i].engine();
            return std::pair{e.FindObjectsOfType<game::NetworkCallbacks>().size(),
                             e.FindObjectsOfType<game::ServerCallbacks>().size()};
        });
    };
    EXPECT_EQ(listeners(0), (std::pair<size_t, size_t>{1, 1}));
    EXPECT_EQ(listeners(1), (std::pair<size_t, size_t>{1, 0}));
}

TEST(SessionConnector, TheScannerPanelsControlsReopenAndLeaveTheScanner) {
    QuietLog quiet;
    PhoneHarness phones({.phones = 1, .seed = 9});
    phones.Launch();
    ASSERT_TRUE(OpenMultiplayerMenu(phones, 0));
    HarnessPhone& phone = phones[0];
    const auto scanning = [&] {
        // The look-up passes true so that the scanner is found even while its panel is hidden; the
        // result is used without a null check.
        return phone.In([&] { return phone.engine().FindObjectOfType<game::CameraQRScanner>(true)->scanQR; });
    };
    ASSERT_TRUE(TapOn(phone, "JoinButton"));
    EXPECT_TRUE(Shown(phone, "QRScannerMenu"));
    EXPECT_FALSE(Shown(phone, "MultiplayerMenu"));
    EXPECT_TRUE(scanning());
    // The layer is already a client while the scanner is open, before any code has been read.
    EXPECT_TRUE(phone.In([&] { return Layer(phone).IsClient(); }));

    ASSERT_TRUE(TapOn(phone, "QRScannerBackButton"));
    EXPECT_FALSE(Shown(phone, "QRScannerMenu"));
    EXPECT_TRUE(Shown(phone, "MultiplayerMenu"));
    EXPECT_FALSE(scanning());

    // Scanning is off and a late result waits (a decode that ended after the panel closed): trying
    // again drops it and scans afresh.
    ASSERT_TRUE(TapOn(phone, "JoinButton"));
    // Sets the late result up by hand, because the moment at which a decode outlives its panel
    // cannot be timed from here.
    phone.In([&] {
        auto* scanner = phone.engine().FindObjectOfType<game::CameraQRScanner>(true);
        scanner->scanQR = false;
        scanner->scannedQRcode.Store(OTHER_CODE);
    });
    ASSERT_TRUE(TapOn(phone, "TryAgainButton"));
    EXPECT_TRUE(scanning());
    // The stale code has to be gone: left in the store, it would be taken for the next scan and
    // the phone would look for a session that nobody showed it.
    EXPECT_FALSE(phone.In([&] {
        return phone.engine().FindObjectOfType<game::CameraQRScanner>(true)->scannedQRcode.HasText();
    }));
    EXPECT_TRUE(Shown(phone, "QRScannerMenu"));
}

TEST(SessionConnector, ACodeReadBeforeItsSessionIsListedConnectsOnALaterUpdate) {
    QuietLog quiet;
    PhoneHarness phones({.phones = 2, .seed = 11});
    phones.Launch();
    ASSERT_TRUE(OpenMultiplayerMenu(phones, 1));
    ASSERT_TRUE(TapOn(phones[1], "JoinButton"));
    const std::string name = "0b7e3c2a-5d41-4f6e-9a8b-1c2d3e4f5a6b";
    // Hands the code over directly, as if the camera had just read it; the picture plays no part
    // in this test.
    phones[1].In([&] { Connector(phones[1])->OnCapturedQR(name); });
    // Long enough for some misses but short of the ninth, which would restart the client. The
    // checks on "reset status" and on the attempt count below depend on that.
    phones.Seconds(3.5); // a few list updates without the session
    // Makes sure the phone really searched in vain before the session exists; otherwise the test
    // would pass without covering the late listing.
    ASSERT_GT(phones[1].log().Count("Connection Attempt Left"), 0);
    HostDirectly(phones[0], name);
    ASSERT_TRUE(phones.RunUntil([&] { return phones[1].In([&] { return Layer(phones[1]).IsConnected(); }); },
                                5 * FRAMES_PER_SECOND));
    // The connection can be up before the connector has seen it. One more step lets it take notice
    // and switch the game mode.
    phones.Step();
    EXPECT_EQ(phones[1].log().Count("reset status"), 0);
    // Still 1, the first attempt: the misses so far have not restarted the client.
    EXPECT_EQ(phones[1].In([&] { return Connector(phones[1])->clientTryAgainCount; }), 1);
    EXPECT_TRUE(phones[1].In([&] { return Connector(phones[1])->modechanged; }));
    EXPECT_EQ(phones[1].In([] { return game::GameStateTracker::gameMode; }), game::GameMode::Client);

    // Back on the main menu panel while connected: the next frame ends the session.
    phones[1].In([&] { Connector(phones[1])->MainMenu->SetActive(true); });
    phones[1].Step();
    EXPECT_FALSE(phones[1].In([&] { return Layer(phones[1]).IsRunning(); }));
}

TEST(SessionConnector, APhonesNameAndVersionAreTheOnesItWasStartedWith) {
    QuietLog quiet;
    const char* names[] = {"Host phone", "Guest phone"};
    const char* versions[] = {"1.4.0", "1.4.7"};
    PhoneHarness phones({.phones = 2, .seed = 37, .configure = [&](int i, dribbix::GameOptions& options) {
                             options.deviceName = names[i];
                             options.appVersion = versions[i];
                         }});
    ASSERT_TRUE(InOneSession(phones, "named"));
    // The host's name reaches the other phone through the session listing. With one session hosted
    // it is the first entry, and at() throws if the list is empty.
    EXPECT_EQ(phones[1].In([&] { return Layer(phones[1]).SessionList().at(0).hostName; }), names[0]);
    // Each phone is asked again after both have started, so a name or version that the second
    // launch wrote over the first would be noticed.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(phones[i].In([] { return engine::Application::version; }), versions[i]);
        EXPECT_EQ(phones[i].In([&] { return phones[i].engine().Service<platform::Device>()->DeviceName(); }),
                  names[i]);
    }
}

TEST(SessionConnector, TheNinthMissRestartsTheClientAndShowsTheAttempt) {
    QuietLog quiet;
    PhoneHarness phones({.phones = 1, .seed = 13});
    phones.Launch();
    ASSERT_TRUE(OpenMultiplayerMenu(phones, 0));
    HarnessPhone& phone = phones[0];
    ASSERT_TRUE(TapOn(phone, "JoinButton"));
    phone.In([&] { Connector(phone)->OnCapturedQR(OTHER_CODE); });
    // Waits for the restart itself, which is logged at the ninth miss, and so needs the longer
    // limit of 15 seconds.
    ASSERT_TRUE(
        phones.RunUntil([&] { return phone.log().Count("reset status") > 0; }, 15 * FRAMES_PER_SECOND));

    std::vector<std::string> misses;
    for (const std::string& line : phone.log().Texts())
        if (line.starts_with("Connection Attempt Left ")) misses.push_back(line);
    std::vector<std::string> expected;
    // Eight misses count down from 7 to 0, and the ninth writes no such line but starts over.
    // Comparing the whole list also catches a number that is skipped, repeated or logged after the
    // restart.
    for (int left = 7; left >= 0; --left)
        expected.push_back("Connection Attempt Left " + std::to_string(left));
    EXPECT_EQ(misses, expected);
    EXPECT_EQ(LoadingText(phone), "Connection attempt 2");
    phone.In([&] {
        const SessionConnector& c = *Connector(phone);
        // After the restart the second attempt is under way with a full set of tries. The captured
        // code is kept, so the player need not scan again, and the layer is once more a client.
        EXPECT_EQ(c.clientTryAgainCount, 2);
        EXPECT_EQ(c.QRCodeDecodeAttemptLeft, SessionConnector::QRCodeDecodeAttempt);
        EXPECT_EQ(c.capturedQR, std::optional<std::string>(OTHER_CODE));
        EXPECT_TRUE(Layer(phone).IsClient());
    });
}

TEST(SessionConnector, WithoutAConnectionTheMultiplayerMenuComesBack) {
    QuietLog quiet;
    struct Case {
        bool offline;
        bool menuBack;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.offline ? "offline" : "online (the relay is in this process)");
        // Set before the phones are built, so they are offline from their first frame. The online
        // case runs first, with the variable not yet set by this test.
        if (c.offline) ::setenv("DRIBBIX_OFFLINE", "1", 1);
        PhoneHarness phones({.phones = 1, .seed = 17});
        phones.Launch();
        ASSERT_TRUE(OpenMultiplayerMenu(phones, 0));
        HarnessPhone& phone = phones[0];
        ASSERT_TRUE(TapOn(phone, "JoinButton"));
        phone.In([&] { Connector(phone)->OnCapturedQR(OTHER_CODE); });
        // Half a second past the wait, so the check has surely been made. Compares two truths: the
        // message must be there offline and must be absent online.
        phones.Seconds(SessionConnector::REACHABILITY_WAIT_SECONDS + 0.5);
        EXPECT_EQ(LoadingText(phone) == "Please check your internet connection.", c.offline);
        EXPECT_TRUE(Shown(phone, "LoadingScreen"));
        // Now the time for reading the message has passed as well. Offline the menu replaces the
        // loading screen; online the phone is still searching for the unknown code, so the loading
        // screen stays.
        phones.Seconds(SessionConnector::NO_INTERNET_MESSAGE_SECONDS);
        EXPECT_EQ(Shown(phone, "MultiplayerMenu"), c.menuBack);
        EXPECT_EQ(Shown(phone, "LoadingScreen"), !c.menuBack);
        // The watch leaves the session alone.
        EXPECT_TRUE(phone.In([&] { return Layer(phone).IsRunning(); }));
        ::unsetenv("DRIBBIX_OFFLINE");
    }
}

/// A relay that turns the phone away: its link with the reason, or (sessions) its hosting.
class TurningAwayRelay final : public platform::net::Transport {
public:
    // Copies the reason into a string of its own, so it does not depend on the caller's text
    // staying alive.
    TurningAwayRelay(std::string_view why, bool sessionsOnly) : why_(why), sessionsOnly_(sessionsOnly) {}
    // With sessionsOnly the link itself succeeds and the refusal comes at hosting; otherwise the
    // phone is turned away as soon as it connects. The reason is left empty on success.
    void ConnectRelay() override {
        Later(sessionsOnly_ ? Kind::RelayConnected : Kind::RelayConnectFailed, sessionsOnly_ ? "" : why_);
    }
    void HostSession(const std::string&, const std::string&, int) override {
        Later(Kind::SessionCreateFailed, why_);
    }
    // Answers at once with an empty list, so a search ends without a result and not without an
    // answer.
    void FindSession(const std::string&) override { Later(Kind::SessionList, ""); }
    void JoinSession(const std::string&) override { Later(Kind::SessionJoinFailed, why_); }
    // Nothing can be sent, as this relay never lets a phone into a session.
    bool Send(platform::net::PeerId, platform::net::Delivery, std::span<const std::uint8_t>) override {
        return false;
    }
    void Kick(platform::net::PeerId, const std::string&) override {}
    void Leave() override {}
    // Hands over what has been queued since the last call. Events are added behind those already
    // in the list, and the queue is cleared so that none arrives twice.
    void Poll(double, std::vector<platform::net::TransportEvent>& out) override {
        out.insert(out.end(), pending_.begin(), pending_.end());
        pending_.clear();
    }
    std::size_t MaxDatagramBytes() const override { return platform::net::MAX_DATAGRAM_BYTES; }

private:
    using Kind = platform::net::TransportEventKind;
    // Answers are queued and not delivered inside the call that caused them, so the layer gets
    // them through Poll, like those of a real relay.
    void Later(Kind kind, std::string reason) {
        pending_.push_back({.kind = kind, .reason = std::move(reason)});
    }
    std::string why_;
    bool sessionsOnly_;
    std::vector<platform::net::TransportEvent> pending_;
};

TEST(SessionConnector, APhoneTheRelayTurnsAwayIsToldWhyAndTheMultiplayerMenuComesBack) {
    QuietLog quiet;
    namespace why = platform::net::reason;
    struct Case {
        const char* button;
        std::string_view reason;
        bool sessionsOnly;
        const char* language;
        const char* shown;
    };
    // The cases cover a refused link on both buttons and a refused hosting, in two languages. A
    // full relay and too many phones on one network must lead to different texts, and a limit on
    // sessions reads like the matching limit on phones.
    const Case cases[] = {
        {"HostButton", why::RELAY_FULL, false, "en", "The match server is full. Please try again later."},
        {"JoinButton", why::TOO_MANY_FROM_NETWORK, false, "de",
         "Zu viele Handys in deinem Netzwerk spielen gerade. Bitte versuche es später noch einmal."},
        {"HostButton", why::TOO_MANY_SESSIONS_FROM_NETWORK, true, "en",
         "Too many phones on your network are playing. Please try again later."},
        {"HostButton", why::TOO_MANY_SESSIONS, true, "de",
         "Der Spielserver ist voll. Bitte versuche es später noch einmal."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + ", " + std::string(c.reason));
        PhoneHarness phones({.phones = 1, .seed = 23, .configure = [&](int, dribbix::GameOptions& options) {
                                 options.language = c.language;
                                 // The factory refers to the current case, which lives in the
                                 // array above and so outlasts the phones built from it.
                                 options.transport = [&] {
                                     return std::make_unique<TurningAwayRelay>(c.reason, c.sessionsOnly);
                                 };
                             }});
        phones.Launch();
        ASSERT_TRUE(OpenMultiplayerMenu(phones, 0));
        HarnessPhone& phone = phones[0];
        ASSERT_TRUE(TapOn(phone, c.button));
        // The relay answers at the next poll, so half a second is plenty for the refusal to arrive
        // and its message to be shown.
        phones.Seconds(0.5);
        EXPECT_EQ(LoadingText(phone), c.shown);
        EXPECT_TRUE(Shown(phone, "LoadingScreen"));
        // Matters for the join button, which opens the scanner: the message must take its place
        // instead of lying behind it.
        EXPECT_FALSE(Shown(phone, "QRScannerMenu"));
        phones.Seconds(SessionConnector::NO_INTERNET_MESSAGE_SECONDS);
        EXPECT_TRUE(Shown(phone, "MultiplayerMenu"));
        EXPECT_FALSE(Shown(phone, "LoadingScreen"));
        // The refused phone's session is shut down here, unlike in the offline case, where the
        // reachability watch leaves it running.
        EXPECT_FALSE(phone.In([&] { return Layer(phone).IsRunning(); }));
    }
}

TEST(SessionConnector, AConnectThatFailsAfterTheSessionWasFoundSearchesAgain) {
    QuietLog quiet;
    // The delay of a tenth of a second keeps the join on its way long enough for the host to leave
    // before it arrives. Without it the connection could succeed and nothing would be refused.
    PhoneHarness phones({.phones = 2, .seed = 19, .link = {.latencySeconds = 0.1}});
    phones.Launch();
    ASSERT_TRUE(OpenMultiplayerMenu(phones, 1));
    ASSERT_TRUE(TapOn(phones[1], "JoinButton"));
    const std::string name = "6a1f0e9d-2b3c-4d5e-8f70-a1b2c3d4e5f6";
    HostDirectly(phones[0], name);
    phones[1].In([&] { Connector(phones[1])->OnCapturedQR(name); });
    ASSERT_TRUE(phones.RunUntil([&] { return phones[1].log().Contains("Connecting session"); },
                                5 * FRAMES_PER_SECOND));
    // The host leaves while the join is on its way: the relay refuses it.
    phones[0].In([&] { Layer(phones[0]).Shutdown(); });
    ASSERT_TRUE(phones.RunUntil([&] { return phones[1].log().Contains("Connection Failed"); },
                                5 * FRAMES_PER_SECOND));
    // The found mark has to be taken back; while it stood, the phone would count as having its
    // session and would not search again.
    EXPECT_FALSE(phones[1].In([&] { return Connector(phones[1])->sessionFound; }));
    EXPECT_TRUE(phones[1].log().Contains("Connection Attempt Left 7"));
    phones.Seconds(2.5);
    // Going from 7 to 5 takes two more misses, so the search has gone on by itself after the
    // failed connection, with no new scan.
    EXPECT_TRUE(phones[1].log().Contains("Connection Attempt Left 5"));
}

TEST(SessionConnector, APhoneWhoseSessionEndsIsToldAndReturnsToTheMenu) {
    QuietLog quiet;
    struct Case {
        const char* what;
        int leaver;
        bool backInMenu; // the other phone
    };
    for (const Case& c : {Case{"the host leaves", 0, true}, Case{"a client leaves", 1, false}}) {
        SCOPED_TRACE(c.what);
        PhoneHarness phones({.phones = 2, .seed = 23});
        phones.Launch();
        ASSERT_TRUE(HostAndJoin(phones));
        // With two phones, 1 less the leaver's number is the one that stays.
        HarnessPhone& other = phones[1 - c.leaver];
        phones[c.leaver].In([&] { Layer(phones[c.leaver]).Shutdown(); });
        // One second covers the news of the departure and the scene change, and is shorter than
        // the two seconds a toast lasts, so the message can still be read below.
        phones.Seconds(1.0);
        EXPECT_EQ(other.engine().activeSceneName(),
                  c.backInMenu ? game::SceneNames::MENU : game::SceneNames::LOBBY);
        EXPECT_EQ(other.In([&] { return Layer(other).IsRunning(); }), !c.backInMenu);
        // The cast is to a reference, so a device of another kind throws here instead of giving a
        // null pointer. The toast can be read back only from the desktop device.
        auto& device = dynamic_cast<platform::DesktopDevice&>(*other.engine().Service<platform::Device>());
        // A host whose guest leaves stays in the lobby with its session running and must not be
        // told that the match is over.
        EXPECT_EQ(device.toast(), c.backInMenu ? "The match has ended." : "");
    }
}

TEST(SessionConnector, NetworkIdsAreNeverReusedAcrossSessions) {
    QuietLog quiet;
    PhoneHarness phones({.phones = 2, .seed = 29});
    phones.Launch();
    // Gives both phones time to reach the menu, so the connectors are there to be removed.
    phones.Seconds(1.0);
    // Filled across both sessions and both phones, four ids in the end. It must stay outside the
    // loop, because the point is that the second session repeats nothing from the first.
    std::set<platform::net::NetworkId> seen;
    std::set<platform::net::NetworkId> hostHalves;
    // Two sessions in a row, the roles swapped: every character entity gets an id never used before.
    // A host counting as another host once did (another game started with the same seed) still hands
    // out other ids: every host is the same peer of its session, and its ids differ by the session.
    for (int host : {0, 1}) {
        SCOPED_TRACE(host);
        const std::string name = "session-" + std::to_string(host);
        HostDirectly(phones[host], name);
        HarnessPhone& client = phones[1 - host];
        ASSERT_TRUE(JoinDirectly(phones, client, name));
        for (int i = 0; i < 2; ++i)
            phones[i].In([&] {
                auto* entity = Layer(phones[i]).Instantiate(int(game::EntityTemplates::Character), {}, {});
                // Leaves only the lambda when it fails, not the test; it is there to keep the
                // lines below from using a null entity.
                ASSERT_NE(entity, nullptr);
                EXPECT_TRUE(seen.insert(entity->networkId()).second) << entity->networkId();
                // Keeps the upper 32 bits of the host's id. Each session adds one value, and the
                // check after the loop wants two different ones: equal halves would mean that ids
                // of two sessions are kept apart by their lower part alone.
                if (i == host) hostHalves.insert(entity->networkId() >> 32);
            });
        for (int i = 0; i < 2; ++i)
            phones[i].In([&] { Layer(phones[i]).Shutdown(); });
        // Both layers are shut down and given a step before the roles are swapped, so the next
        // session starts with neither phone still in the old one.
        phones.Step();
    }
    EXPECT_EQ(hostHalves.size(), 2u);
}

TEST(NetworkCallbacks, ScaleSceneSetsOnlySizesOfTheTable) {
    QuietLog quiet;
    PhoneHarness phones({.phones = 2, .seed = 31});
    ASSERT_TRUE(InOneSession(phones, "scale"));
    // A sent 0, 1 or 2 picks Table, Floor or Outdoor. 3 lies outside the table, and so does the 4
    // that a 7 arrives as, and both leave the size as it was. -2 ends up like 0: the size goes
    // from Outdoor to Table. In the cases that should change something, before and after differ,
    // so an event that never arrived is noticed.
    struct Case {
        int sent;
        float before, after;
    };
    using namespace game::SceneSizes;
    // 7 travels as 4, the largest value the event holds.
    for (const Case& c : {Case{0, Outdoor, Table}, Case{1, Table, Floor}, Case{2, Floor, Outdoor},
                          Case{3, Outdoor, Outdoor}, Case{7, Floor, Floor}, Case{-2, Outdoor, Table}}) {
        SCOPED_TRACE(c.sent);
        // Both phones start from the same known size, since the value left by the case before
        // could already be the expected one.
        for (int i = 0; i < 2; ++i)
            phones[i].In([&] { game::GameStateTracker::sceneSize = c.before; });
        phones[0].In([&] {
            auto event = game::ScaleScene::Create(Layer(phones[0]));
            // The value is set between Create and Send. An event that could not be created tests
            // false and must not be filled in.
            ASSERT_TRUE(event);
            event.SceneSize(c.sent);
            event.Send();
        });
        phones.Seconds(0.5);
        // The host sends the event and is checked too, so it has to act on its own event just as
        // the other phone does.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(phones[i].In([] { return game::GameStateTracker::sceneSize; }), c.after)
                << "phone " << i;
    }
}

} // namespace

namespace {

TEST(NetworkCallbacks, SetColorPaintsOnlyThisPhonesOwnCharacter) {
    QuietLog quiet;
    PhoneHarness phones({.phones = 2, .seed = 41});
    ASSERT_TRUE(InOneSession(phones, "colours"));
    // Each phone's own character, recorded as the lobby records it; the host's record sends its colour.
    std::vector<platform::net::NetworkId> ids;
    // Phone 0 runs first, so ids[0] belongs to the host's character and ids[1] to the client's.
    // The rest of the test uses these places as the owners' numbers.
    for (int i = 0; i < 2; ++i)
        phones[i].In([&] {
            auto* entity = Layer(phones[i]).Instantiate(int(game::EntityTemplates::Character), {}, {});
            ASSERT_NE(entity, nullptr);
            game::CharacterObjectRegistry::CreatePlayer(entity->networkId(), *entity);
            ids.push_back(entity->networkId());
        });
    // A failed check inside the lambda ends only the lambda, so the list could be too short; this
    // stops the test before it is indexed.
    ASSERT_EQ(ids.size(), 2u);
    const engine::Color sent{0.1f, 0.2f, 0.3f, 1.0f};
    const engine::Color hostColour = game::CharacterObjectRegistry::ColorForCount(0);
    // The client's colour, then the host's again: each phone keeps only the one meant for it.
    for (const auto& [colour, id] : {std::pair{sent, ids[1]}, std::pair{hostColour, ids[0]}})
        phones[0].In([&, colour = colour, id = id] {
            // Both events leave from the host, and each names in clientid the character it is
            // meant for. If phones ignored the id, the second event would paint the client's
            // character in the host's colour.
            auto event = game::SetColor::Create(Layer(phones[0]));
            ASSERT_TRUE(event);
            event.CharacterColor(colour);
            event.clientid(id);
            event.Send();
        });
    phones.Seconds(0.5);
    // Reads one phone's own copy of a character, so the same character can be compared on both
    // phones.
    const auto colour = [&](int phone, int character) {
        return phones[phone].In([&] {
            return game::Character::Of(Layer(phones[phone]).FindEntity(ids[size_t(character)]))->Color();
        });
    };
    // Looks at each character on both phones. Only the owner paints it, yet the other phone must
    // show the same colour, so the first two cases also prove that the client's new colour travels
    // back to the host.
    struct Case {
        int phone, character;
        engine::Color expected;
    };
    for (const Case& c :
         {Case{1, 1, sent}, Case{0, 1, sent}, Case{0, 0, hostColour}, Case{1, 0, hostColour}}) {
        SCOPED_TRACE(testing::Message() << "phone " << c.phone << ", character of phone " << c.character);
        const engine::Color got = colour(c.phone, c.character);
        // Compares the four parts exactly, without a tolerance: the colour has to arrive as it was
        // sent, not merely close to it.
        EXPECT_EQ(std::tie(got.r, got.g, got.b, got.a),
                  std::tie(c.expected.r, c.expected.g, c.expected.b, c.expected.a));
    }
}

} // namespace
