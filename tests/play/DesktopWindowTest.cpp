// The desktop game in real windows under a virtual X server: a scripted Free Style start; two games
// side by side on one screen, one hosting and one joining by reading the other's code off the screen;
// the two playing a round at one hoop; and a hosted game that bot phones join; all checked on their
// screenshots. Skipped where xvfb-run is not installed.
#include "engine/core/Engine.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/Visuals.h"
#include "game/scenes/HoopTemplates.h"
#include "tests/support/BinaryTest.h"

#include <arpa/inet.h>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <png.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return dir + "/" + program;
    return {};
}

struct Outcome {
    int code = -1;
    std::string output; // stdout and stderr together
};

// Runs a program by argument list with changes to the environment (NAME=value sets, NAME alone unsets).
Outcome RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& envChanges,
                   const fs::path& log) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    for (const std::string& change : envChanges) {
        const std::string name = change.substr(0, change.find('='));
        std::erase_if(env, [&](const std::string& e) { return e.rfind(name + "=", 0) == 0; });
        if (change.find('=') != std::string::npos) env.push_back(change);
    }
    std::vector<char*> args, envp;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    Outcome outcome;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(log);
    outcome.output.assign(std::istreambuf_iterator<char>(in), {});
    return outcome;
}

engine::RgbImage ReadPng(const fs::path& path) {
    engine::RgbImage image;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
    png.format = PNG_FORMAT_RGB;
    image.width = int(png.width);
    image.height = int(png.height);
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) return {};
    return image;
}

// Spread of the picture's brightness; a blank (one-colour) picture has none.
double BrightnessSpread(const engine::RgbImage& image) {
    double sum = 0, squares = 0;
    const size_t n = image.rgb.size() / 3;
    for (size_t i = 0; i < n; ++i) {
        const double v = (image.rgb[3 * i] + image.rgb[3 * i + 1] + image.rgb[3 * i + 2]) / 3.0;
        sum += v;
        squares += v * v;
    }
    const double mean = sum / double(n);
    return std::sqrt(std::max(0.0, squares / double(n) - mean * mean));
}

double MeanDifference(const engine::RgbImage& a, const engine::RgbImage& b) {
    double total = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i)
        total += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
    return total / double(a.rgb.size());
}

// The clearly coloured parts of the hoop of the first level (rim, board markings, net...).
std::vector<engine::Color> HoopColours() {
    engine::Engine engine;
    engine::GameObject& hoop = engine.Instantiate(game::HoopTemplate(game::LevelNames::LEVEL_CLASSIC_JUNIOR));
    std::vector<engine::Color> colours;
    for (const auto* shape : hoop.GetComponentsInChildren<engine::ShapeRenderer>(true)) {
        const engine::Color c = shape->color;
        const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
        // Saturated reds up to the rim's orange-red; the interface's own oranges (buttons, logo) are
        // yellower, so a menu never counts as a hoop.
        const bool red = c.r == hi && hi > lo && 60.0f * (c.g - c.b) / (hi - lo) < 22.0f;
        if (hi > 0 && (hi - lo) / hi > 0.4f && red) colours.push_back(c);
    }
    return colours;
}

struct ColourPatch {
    int pixels = 0;
    glm::vec2 centre{0.0f}; // mean pixel position
};

// Pixels in the middle of the picture whose hue and saturation are those of one of the colours, at
// any brightness the lighting gives, and where they lie.
ColourPatch PatchOfColours(const engine::RgbImage& image, const std::vector<engine::Color>& colours) {
    ColourPatch patch;
    glm::vec2 sum(0.0f);
    for (int y = image.height / 6; y < image.height * 5 / 6; ++y)
        for (int x = image.width / 5; x < image.width * 4 / 5; ++x) {
            const uint8_t* p = &image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
            const float hi = std::max({p[0], p[1], p[2]}) / 255.0f;
            if (hi < 0.15f) continue;
            const glm::vec3 pixel = glm::vec3(p[0], p[1], p[2]) / 255.0f / hi;
            for (const engine::Color& c : colours) {
                const float chi = std::max({c.r, c.g, c.b});
                if (glm::length(pixel - glm::vec3(c.r, c.g, c.b) / chi) < 0.12f) {
                    ++patch.pixels;
                    sum += glm::vec2(x, y);
                    break;
                }
            }
        }
    if (patch.pixels > 0) patch.centre = sum / float(patch.pixels);
    return patch;
}

int PixelsOfColours(const engine::RgbImage& image, const std::vector<engine::Color>& colours) {
    return PatchOfColours(image, colours).pixels;
}

// A first start: the welcome panel, Free Style, floor size, the hoop on the floor a step ahead, the first
// ball, a step back and one swipe. The aim wanders a little while searching, as a hand does.
constexpr const char* FREE_STYLE_START = R"(waitfor WelcomeCloseButton 10
screenshot menu.png
press WelcomeCloseButton
press FreeStyleButton
waitfor SizeWindow 5
press FloorSizeButton
press LaunchButton
waitfor SearchSurfacePanel 10
look 0 -35
wait 2
look 1.5 0
wait 0.3
look -3 0
wait 0.3
look 1.5 1
waitfor PlacingPanel 10
wait 0.5
press ConfirmButton
waitfor SelectButton 10
press SelectButton
waitfor OkButton 5
press OkButton
hold s 1
look 0 30
wait 1
drag 0.5 0.85 0.5 0.45 0.26
wait 1.2
screenshot play.png
quit
)";
// A safety limit: the script quits long before.
constexpr int MAX_FRAMES = 3600;

// Two games on one screen of 1280 × 1280, side by side. Each presses its way to the multiplayer menu;
// the host hosts, the guest joins and its camera, which sees the screen, reads the host's code. Each
// then waits until its lobby lists both players in their colours: the host red, the guest green.
constexpr const char* TO_MULTIPLAYER = R"(waitfor WelcomeCloseButton 20
press WelcomeCloseButton
press MultiplayerButton
waitfor MultiInfoCloseButton 5
press MultiInfoCloseButton
)";
constexpr const char* HOST_SIDE = R"(waitfor QRimage 30
waittext Host rgb:E53935 30
waittext Guest rgb:43A047 120
screenshot host-lobby.png
wait 5
quit
)";
constexpr const char* GUEST_SIDE = R"(waitfor QRScannerMenu 10
frames 2
screenshot guest-scanner.png
waittext Guest rgb:43A047 120
waittext Host rgb:E53935 10
screenshot guest-lobby.png
quit
)";
// Starts the relay on loopback and both games, and waits for both; each game is bounded in frames
// and in wall-clock time.
constexpr const char* TWO_GAMES = R"(set -u
bin=$1 dir=$2 port=$3
"$bin" relay --listen 127.0.0.1:$port >"$dir/relay.log" 2>&1 &
relay=$!
game() {
  timeout 240 "$bin" --data-dir "$dir/$1" --device-name "$1" --user "$1" play --relay 127.0.0.1:$port \
    --script "$dir/$1.txt" --frames 30000 >"$dir/$1.log" 2>&1
}
game Host &
host=$!
game Guest
guest=$?
wait $host
hosted=$?
kill $relay
wait $relay
echo "host exit $hosted, guest exit $guest"
for side in Host Guest; do echo "--- $side"; grep -E "Script|rror|arning" "$dir/$side.log" | tail -25; done
[ $hosted -eq 0 ] && [ $guest -eq 0 ]
)";

// The host starts from its lobby: the first level on the floor, and the hoop a step ahead once a
// surface is found (the placing panel up).
constexpr const char* HOST_PLACES_THE_HOOP = R"(press LobbyStartButton
waitfor LevelButton_LEVEL_CLASSIC 10
press LevelButton_LEVEL_CLASSIC
waitfor FloorSizeButton 10
press FloorSizeButton
press LaunchButton
waitfor SearchSurfacePanel 20
look 0 -35
wait 2
look 1.5 0
waitfor PlacingPanel 20
)";

// Both games go on into a round: the host picks the first level on the floor, places the hoop a step
// ahead, chooses the Ice ball and starts once the guest, who stood in the same spot of the room and
// looks the same way, has found the shared anchor and chosen the Mighty ball. Both step back, the guest
// less far, and throw when their screens show the host's clock at 50 (the games' own clocks run at their
// own pace); each takes two pictures of the balls on their way. The host, behind the guest, then sees
// the guest's phone ahead in green. The host's part follows HOST_PLACES_THE_HOOP.
constexpr const char* HOST_ROUND = R"(wait 0.5
press ConfirmButton
waitfor SelectButton 20
press NextBallButton
wait 0.5
press NextBallButton
wait 0.5
press SelectButton
waitfor StartGameButton 90
wait 3
press StartGameButton
wait 5
hold s 2
look 0 30
waittext 50 30
drag 0.5 0.85 0.5 0.45 0.26
wait 0.2
screenshot host-flight-1.png
wait 0.35
screenshot host-flight-2.png
wait 8
screenshot host-round.png
quit
)";
constexpr const char* GUEST_ROUND = R"(wait 1
look 0 -35
wait 2
look 1.5 0
waitfor SelectButton 60
press NextBallButton
wait 0.5
press NextBallButton
wait 0.5
press NextBallButton
wait 0.5
press NextBallButton
wait 0.5
press SelectButton
waitfor CountDownTimerPanel 60
wait 4.5
hold s 0.35
look 0 30
waittext 50 30
drag 0.5 0.85 0.5 0.45 0.26
wait 0.2
screenshot guest-flight-1.png
wait 0.35
screenshot guest-flight-2.png
wait 20
quit
)";
// The balls' colours in the window (their look's base colour): Ice, the host's, and Mighty, the guest's.
const engine::Color ICE_BALL{0.62f, 0.86f, 1.0f, 1}, MIGHTY_BALL{0.55f, 0.3f, 0.8f, 1};

// The player hosts; two bot phones of the same game read the code off the window and join. The order
// they come in decides their colours (green, then blue).
constexpr const char* HOST_FOR_BOTS = R"(press HostButton
waitfor QRimage 30
waittext Host rgb:E53935 30
waittext "Bot 1" 60
waittext "Bot 2" 60
screenshot bots-lobby.png
quit
)";

// The player hosts a short round for a bot phone: the bot joins by reading the code, finds the shared
// hoop and plays; the round ends on the results panel, which lists both, and the player's close goes
// back to the menu. It follows HOST_PLACES_THE_HOOP.
constexpr const char* ROUND_WITH_A_BOT = R"(press ConfirmButton
waitfor SelectButton 20
press SelectButton
waitfor StartGameButton 60
press StartGameButton
waitfor MultiplayerCloseButton 40
waittext "Bot 1" rgb:43A047 5
waittext Host rgb:E6413D 5
wait 0.5
screenshot bot-results.png
press MultiplayerCloseButton
waitfor MultiplayerButton 20
quit
)";

// The player hosts a round for a bot phone and throws as a player does who looks at the rim; their
// swipes score as they do in single player. It follows HOST_PLACES_THE_HOOP.
constexpr const char* HOST_THROWS_AT_THE_RIM = R"(press ConfirmButton
waitfor SelectButton 20
press SelectButton
waitfor StartGameButton 60
press StartGameButton
waitfor CountDownTimerPanel 10
wait 4.5
hold s 1
look 0 37
wait 0.5
drag 0.5 0.85 0.5 0.45 0.26
wait 1.2
drag 0.5 0.85 0.5 0.45 0.26
wait 1.2
drag 0.5 0.85 0.5 0.45 0.26
wait 1.2
drag 0.5 0.85 0.5 0.45 0.26
wait 1.2
drag 0.5 0.85 0.5 0.45 0.26
wait 1.2
screenshot host-scores.png
waitfor MultiplayerCloseButton 40
press MultiplayerCloseButton
waitfor MultiplayerButton 20
quit
)";

// A UDP port on loopback that nothing holds at the moment.
int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0) close(fd);
    return port;
}

class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        binary_ = test_support::BuiltBinary();
        if (!fs::exists(binary_)) FAIL() << "no dribbix binary at " << binary_;
        dir_ = fs::temp_directory_path() / ("dribbix_window_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure() && !dir_.empty()) fs::remove_all(dir_);
    }
    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name) << text;
        return dir_ / name;
    }
    // The script's file names made paths in the test's folder.
    std::string InFolder(std::string text, const std::vector<std::string>& names) const {
        for (const std::string& name : names)
            text.replace(text.find(name), name.size(), "\"" + (dir_ / name).string() + "\"");
        return text;
    }
    // The window runs without leak checks: the display and GL libraries keep a few allocations to the end.
    const std::vector<std::string> quiet_{"ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy"};
    std::string binary_;
    fs::path dir_;
};

TEST_F(DesktopWindow, RefusesWhatItCannotPlay) {
    const fs::path bad = Write("bad.txt", "wait 1\nswipe up\n");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::string> env;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {"a bad script line",
         {"play", "--script", bad.string()},
         {},
         2,
         bad.string() + ":2: unknown step 'swipe'"},
        {"a missing script",
         {"play", "--script", (dir_ / "none.txt").string()},
         {},
         2,
         "cannot read the script"},
        {"a bad window size", {"play", "--window", "540by1170"}, {}, 2, "is not WIDTHxHEIGHT"},
        {"a camera picture that is no picture",
         {"play", "--camera-image", bad.string()},
         {},
         2,
         "error: the picture " + bad.string() + ": not a PNG or binary PPM (P6) picture"},
        {"a screenshot after the last frame",
         {"play", "--frames", "10", "--screenshot-at", "20:a.png"},
         {},
         2,
         "comes after the last frame"},
        {"no display",
         {"play", "--frames", "1"},
         {"DISPLAY", "WAYLAND_DISPLAY"},
         1,
         "error: cannot open a window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> argv{binary_, "--data-dir", (dir_ / "data").string()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::vector<std::string> env = quiet_;
        env.insert(env.end(), c.env.begin(), c.env.end());
        const Outcome out = RunProgram(argv, env, dir_ / "log.txt");
        EXPECT_EQ(out.code, c.code) << out.output;
        EXPECT_NE(out.output.find(c.message), std::string::npos) << out.output;
    }
}

TEST_F(DesktopWindow, HelpListsTheControls) {
    const Outcome out = RunProgram({binary_, "play", "--help"}, quiet_, dir_ / "log.txt");
    EXPECT_EQ(out.code, 0) << out.output;
    for (const char* control : {"left button: click", "swipe up to throw", "W A S D", "right button: drag",
                                "Q / E", "Escape", "F11", "F3"})
        EXPECT_NE(out.output.find(control), std::string::npos) << control;
}

TEST_F(DesktopWindow, ScriptedFreeStyleStartShowsTheMenuThenTheHoop) {
    const std::string xvfb = OnPath("xvfb-run");
    if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path menu = dir_ / "menu.png", play = dir_ / "play.png";
    std::string text = FREE_STYLE_START;
    for (const auto& [name, path] : {std::pair{"menu.png", menu}, std::pair{"play.png", play}})
        text.replace(text.find(name), std::string(name).size(), "\"" + path.string() + "\"");
    const fs::path script = Write("freestyle.txt", text);
    const Outcome out = RunProgram({xvfb, "-a", "-s", "-screen 0 1280x1400x24", binary_, "--data-dir",
                                    (dir_ / "data").string(), "play", "--script", script.string(), "--frames",
                                    std::to_string(MAX_FRAMES)},
                                   quiet_, dir_ / "log.txt");
    ASSERT_EQ(out.code, 0) << out.output;
    EXPECT_NE(out.output.find(" frames at 540x1170; median frame "), std::string::npos) << out.output;
    const engine::RgbImage menuShot = ReadPng(menu), playShot = ReadPng(play);
    ASSERT_EQ(menuShot.width, 540);
    ASSERT_EQ(menuShot.height, 1170);
    ASSERT_EQ(playShot.width, 540);
    ASSERT_EQ(playShot.height, 1170);
    const auto colours = HoopColours();
    ASSERT_FALSE(colours.empty());
    const int hoopInPlay = PixelsOfColours(playShot, colours),
              hoopInMenu = PixelsOfColours(menuShot, colours);
    ::testing::Test::RecordProperty("hoop_pixels", hoopInPlay);
    EXPECT_GT(BrightnessSpread(menuShot), 10) << "the menu is blank";
    EXPECT_GT(BrightnessSpread(playShot), 10) << "the play scene is blank";
    EXPECT_GT(MeanDifference(menuShot, playShot), 8) << "the menu and the play scene look the same";
    EXPECT_GT(hoopInPlay, 2000) << "no hoop near the middle of the screen";
    EXPECT_LT(hoopInMenu, hoopInPlay / 10);
}

// The font atlas is rasterised at the first start and read back from the cache folder afterwards; the
// menu must look the same to the pixel either way, and a damaged cache is built and stored again.
TEST_F(DesktopWindow, TheCachedFontAtlasDrawsTheSameMenu) {
    const std::string xvfb = OnPath("xvfb-run");
    if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path cache = dir_ / "cache", atlas = cache / "dribbix" / "font-atlas.bin";
    auto menuShot = [&](const std::string& name) {
        const fs::path shot = dir_ / (name + ".png");
        const fs::path script =
            Write(name + ".txt", "waitfor WelcomeCloseButton\nscreenshot \"" + shot.string() + "\"\nquit\n");
        std::vector<std::string> env = quiet_;
        env.push_back("XDG_CACHE_HOME=" + cache.string());
        const Outcome out = RunProgram({xvfb, "-a", "-s", "-screen 0 1280x1400x24", binary_, "--data-dir",
                                        (dir_ / ("data-" + name)).string(), "play", "--script",
                                        script.string(), "--frames", std::to_string(MAX_FRAMES)},
                                       env, dir_ / "log.txt");
        EXPECT_EQ(out.code, 0) << out.output;
        return ReadPng(shot);
    };
    const engine::RgbImage built = menuShot("built");
    ASSERT_TRUE(fs::is_regular_file(atlas));
    const auto size = fs::file_size(atlas);
    ASSERT_EQ(built.width, 540);
    EXPECT_GT(BrightnessSpread(built), 10) << "the menu is blank";
    EXPECT_EQ(menuShot("cached").rgb, built.rgb);
    fs::resize_file(atlas, size / 2);
    EXPECT_EQ(menuShot("damaged").rgb, built.rgb);
    EXPECT_EQ(fs::file_size(atlas), size) << "the damaged cache was not stored again";
}

TEST_F(DesktopWindow, TwoWindowsOnOneScreenMeetInTheLobby) {
    const std::string xvfb = OnPath("xvfb-run");
    if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    const int port = FreeLoopbackPort();
    ASSERT_GT(port, 0);
    Write("Host.txt", "place 0 0\n" + std::string(TO_MULTIPLAYER) + "press HostButton\n" +
                          InFolder(HOST_SIDE, {"host-lobby.png"}));
    Write("Guest.txt", "place 700 0\n" + std::string(TO_MULTIPLAYER) + "press JoinButton\n" +
                           InFolder(GUEST_SIDE, {"guest-scanner.png", "guest-lobby.png"}));
    const fs::path driver = Write("two-games.sh", TWO_GAMES);
    const Outcome out = RunProgram({xvfb, "-a", "-s", "-screen 0 1280x1280x24", "sh", driver.string(),
                                    binary_, dir_.string(), std::to_string(port)},
                                   quiet_, dir_ / "log.txt");
    ASSERT_EQ(out.code, 0) << out.output;
    for (const char* shot : {"host-lobby.png", "guest-lobby.png"}) {
        SCOPED_TRACE(shot);
        const engine::RgbImage image = ReadPng(dir_ / shot);
        ASSERT_EQ(image.width, 540);
        ASSERT_EQ(image.height, 1170);
        // Both rows drawn: the host's red and the guest's green are on the screen.
        EXPECT_GT(PixelsOfColours(image, {{0.898f, 0.224f, 0.208f, 1}}), 200);
        EXPECT_GT(PixelsOfColours(image, {{0.263f, 0.627f, 0.278f, 1}}), 200);
    }
}

TEST_F(DesktopWindow, TwoWindowsPlayARoundAtOneHoop) {
    const std::string xvfb = OnPath("xvfb-run");
    if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    const int port = FreeLoopbackPort();
    ASSERT_GT(port, 0);
    Write("Host.txt", "place 0 0\n" + std::string(TO_MULTIPLAYER) +
                          "press HostButton\nwaittext Guest rgb:43A047 120\n" +
                          InFolder(std::string(HOST_PLACES_THE_HOOP) + HOST_ROUND,
                                   {"host-flight-1.png", "host-flight-2.png", "host-round.png"}));
    Write("Guest.txt", "place 700 0\n" + std::string(TO_MULTIPLAYER) +
                           "press JoinButton\nwaittext Guest rgb:43A047 120\n" +
                           InFolder(GUEST_ROUND, {"guest-flight-1.png", "guest-flight-2.png"}));
    const fs::path driver = Write("two-games.sh", TWO_GAMES);
    const Outcome out = RunProgram({xvfb, "-a", "-s", "-screen 0 1280x1280x24", "sh", driver.string(),
                                    binary_, dir_.string(), std::to_string(port)},
                                   quiet_, dir_ / "log.txt");
    ASSERT_EQ(out.code, 0) << out.output;
    // On each screen both players' balls fly: each is there in both pictures, and has moved between them.
    for (const char* side : {"host", "guest"}) {
        SCOPED_TRACE(side);
        const engine::RgbImage first = ReadPng(dir_ / (std::string(side) + "-flight-1.png"));
        const engine::RgbImage second = ReadPng(dir_ / (std::string(side) + "-flight-2.png"));
        ASSERT_EQ(first.width, 540);
        ASSERT_EQ(second.width, 540);
        for (const auto& [ball, colour] : {std::pair{"the host's Ice ball", ICE_BALL},
                                           std::pair{"the guest's Mighty ball", MIGHTY_BALL}}) {
            const ColourPatch before = PatchOfColours(first, {colour}),
                              after = PatchOfColours(second, {colour});
            EXPECT_GT(before.pixels, 150) << ball;
            EXPECT_GT(after.pixels, 150) << ball;
            EXPECT_GT(glm::length(after.centre - before.centre), 3.0f) << ball << " stands still";
        }
    }
    // Both throw from the same spot: the guest's phone sits within the near distance of the host's camera
    // and is not drawn (it covered a third of the host's view in the guest's green).
    const engine::RgbImage host = ReadPng(dir_ / "host-round.png");
    ASSERT_EQ(host.width, 540);
    EXPECT_LT(PixelsOfColours(host, {{0.263f, 0.627f, 0.278f, 1}}), 300);
}

TEST_F(DesktopWindow, BotPhonesJoinTheHostedGameByReadingTheScreen) {
    const std::string xvfb = OnPath("xvfb-run");
    if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    // Upright and turned: the bots' cameras find the code wherever the window's shape puts it.
    const struct { int width, height; } windows[] = {{540, 1170}, {1170, 540}};
    for (const auto& window : windows) {
        const std::string size = std::to_string(window.width) + "x" + std::to_string(window.height);
        SCOPED_TRACE(size);
        const std::string shot = "bots-lobby-" + size + ".png";
        const std::string shotInScript = "bots-lobby.png";
        std::string host = HOST_FOR_BOTS;
        host.replace(host.find(shotInScript), shotInScript.size(), shot);
        const fs::path script =
            Write("bots-" + size + ".txt", std::string(TO_MULTIPLAYER) + InFolder(host, {shot}));
        const fs::path data = dir_ / ("data-" + size);
        const Outcome out =
            RunProgram({xvfb, "-a", "-s", "-screen 0 1280x1400x24", binary_, "--data-dir", data.string(),
                        "--user", "Host", "play", "--bots", "2", "--window", size, "--script",
                        script.string(), "--frames", std::to_string(MAX_FRAMES)},
                       quiet_, dir_ / ("log-" + size + ".txt"));
        ASSERT_EQ(out.code, 0) << out.output;
        // Each bot keeps its progress in a folder of its own beside the player's.
        for (const char* bot : {"bot-1", "bot-2"})
            EXPECT_TRUE(fs::exists(data / bot / "prefs.sqlite")) << bot;
        const engine::RgbImage lobby = ReadPng(dir_ / shot);
        ASSERT_EQ(lobby.width, window.width);
        for (const engine::Color& colour :
             {engine::Color{0.898f, 0.224f, 0.208f, 1}, engine::Color{0.263f, 0.627f, 0.278f, 1},
              engine::Color{0.224f, 0.286f, 0.671f, 1}})
            EXPECT_GT(PixelsOfColours(lobby, {colour}), 200)
                << colour.r << " " << colour.g << " " << colour.b;
    }
}

TEST_F(DesktopWindow, APlayerHostsABotPhoneForAWholeRoundAndGoesBackToTheMenu) {
    const std::string xvfb = OnPath("xvfb-run");
    if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path script =
        Write("round.txt",
              std::string(TO_MULTIPLAYER) + "press HostButton\nwaitfor QRimage 30\nwaittext \"Bot 1\" 60\n" +
                  InFolder(std::string(HOST_PLACES_THE_HOOP) + ROUND_WITH_A_BOT, {"bot-results.png"}));
    const Outcome out = RunProgram({xvfb,
                                    "-a",
                                    "-s",
                                    "-screen 0 1280x1400x24",
                                    binary_,
                                    "--data-dir",
                                    (dir_ / "data").string(),
                                    "--user",
                                    "Host",
                                    "play",
                                    "--bots",
                                    "1",
                                    "--window",
                                    "360x780",
                                    "--round-time",
                                    "3",
                                    "--script",
                                    script.string(),
                                    "--frames",
                                    std::to_string(MAX_FRAMES)},
                                   quiet_, dir_ / "log.txt");
    ASSERT_EQ(out.code, 0) << out.output;
    // The bot threw and scored: the round's best score, which both phones decide, is not 0.
    const size_t best = out.output.find("Max score this round is: ");
    ASSERT_NE(best, std::string::npos) << out.output;
    EXPECT_NE(out.output.compare(best, 26, "Max score this round is: 0"), 0) << out.output.substr(best, 40);
    // The results panel lists both players in their colours.
    const engine::RgbImage results = ReadPng(dir_ / "bot-results.png");
    ASSERT_EQ(results.width, 360);
    EXPECT_GT(PixelsOfColours(results, {{0.898f, 0.224f, 0.208f, 1}}), 50);
    EXPECT_GT(PixelsOfColours(results, {{0.263f, 0.627f, 0.278f, 1}}), 50);
}

TEST_F(DesktopWindow, AHostingPlayerScoresWithTheSwipesThatScoreInSinglePlayer) {
    const std::string xvfb = OnPath("xvfb-run");
    if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path script =
        Write("host.txt",
              std::string(TO_MULTIPLAYER) + "press HostButton\nwaitfor QRimage 30\nwaittext \"Bot 1\" 60\n" +
                  InFolder(std::string(HOST_PLACES_THE_HOOP) + HOST_THROWS_AT_THE_RIM, {"host-scores.png"}));
    const fs::path data = dir_ / "data";
    const Outcome out = RunProgram({xvfb,           "-a",
                                    "-s",           "-screen 0 1280x1400x24",
                                    binary_,        "--data-dir",
                                    data.string(),  "--user",
                                    "Host",         "play",
                                    "--bots",       "1",
                                    "--window",     "360x780",
                                    "--round-time", "20",
                                    "--script",     script.string(),
                                    "--frames",     std::to_string(MAX_FRAMES)},
                                   quiet_, dir_ / "log.txt");
    ASSERT_EQ(out.code, 0) << out.output;
    // The round's score went to the host's XP: a fresh player's XP is what they scored.
    const Outcome dump = RunProgram({binary_, "--data-dir", data.string(), "prefs", "dump", "--json"}, quiet_,
                                    dir_ / "dump.txt");
    ASSERT_EQ(dump.code, 0) << dump.output;
    const size_t xp = dump.output.find("\"constant\": \"XP\"");
    ASSERT_NE(xp, std::string::npos) << dump.output;
    const size_t value = dump.output.find("\"value\": \"", xp);
    ASSERT_NE(value, std::string::npos);
    EXPECT_GT(std::atoi(dump.output.c_str() + value + 10), 0) << "the host scored nothing";
}

} // namespace
