/*
 * Checks how a screen picture is cut out and shown, what sharing writes and requests, and what
 * reaches the programs that open links. Test frames carry their coordinates in their colours, so a
 * picture cut from the wrong place shows up as a wrong pixel. The link tests hand the device a
 * launcher that only records its arguments, so no browser opens, while the spawning test runs a
 * real program inside a temporary folder. Time for the toast is moved on by hand.
 */
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/FrameCapture.h"
#include "engine/ui/Widgets.h"
#include "game/services/BackgroundScreenShotCapturer.h"
#include "game/services/GeneralSharing.h"
#include "platform/desktop/device/DesktopDevice.h"
#include "platform/desktop/device/SpawnedProcesses.h"
#include "tests/services/EngagementFixture.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <png.h>
#include <thread>

using game::BackgroundScreenShotCapturer;

namespace {

// A frame whose every pixel carries its own column and its row counted from the bottom edge.
engine::RgbImage PositionFrame(int width, int height) {
    // Rows are appended from the top while the green value counts from the bottom: in a frame 18
    // rows high the first stored row has green 17 and the last has 0. Both coordinates are
    // squeezed into a byte, so frames must stay within 256 pixels each way to remain unambiguous.
    // The blue 7 tells a copied pixel from black filling, even at column 0, row 0.
    engine::RgbImage frame{width, height, {}};
    for (int rowFromTop = 0; rowFromTop < height; ++rowFromTop)
        for (int col = 0; col < width; ++col)
            frame.rgb.insert(frame.rgb.end(), {uint8_t(col), uint8_t(height - 1 - rowFromTop), 7});
    return frame;
}

// The pixel at (col, row from the bottom) of an RGBA picture stored from its top row.
std::array<uint8_t, 4> PixelFromBottom(const engine::Texture& t, int col, int row) {
    // Turns the row around, because the picture is stored from its top. In a 6 by 6 picture,
    // column 5 of the bottom row is (5 * 6 + 5) * 4 = 140, the start of the last four bytes.
    const size_t i = (size_t(t.height - 1 - row) * size_t(t.width) + size_t(col)) * 4;
    return {t.rgba[i], t.rgba[i + 1], t.rgba[i + 2], t.rgba[i + 3]};
}

// Stays 0 by 0 when the file cannot be read, which no picture written by these tests matches.
struct PngSize {
    int width = 0, height = 0;
};

PngSize ReadPngSize(const std::string& path) {
    png_image png;
    // libpng's simplified reader wants the structure zeroed and its version set before the first
    // call, and refuses to start otherwise.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return {};
    PngSize size{int(png.width), int(png.height)};
    // Only the header has been read. Finishing the read would release libpng's own data; stopping
    // here means it has to be freed by hand.
    png_image_free(&png);
    return size;
}

struct RecordedLaunches {
    std::vector<std::vector<std::string>> launches;
    bool succeed = true;
    // The function returned points back at this object, so the record must outlive the device that
    // holds it. Its result says whether the program could be started; the callback passed along
    // with the arguments is never called.
    platform::ProgramLauncher Launcher() {
        return [this](const std::vector<std::string>& argv, std::function<void(bool)>) {
            launches.push_back(argv);
            return succeed;
        };
    }
};

} // namespace

// The square is as wide as the screen and starts at height / 3 - width / 2, in whole numbers and
// never below 0. For 1080 by 1920 that is 640 - 540 = 100; for 1080 by 1500 it is 500 - 540, so 0.
// A screen without width gives an empty square at 0, not at the 780 the formula alone would give.
TEST(Sharing, CaptureSquareSitsAThirdUpOrOnTheBottomEdge) {
    using Rect = BackgroundScreenShotCapturer::CaptureRect;
    struct Case {
        int width, height;
        Rect expected;
    };
    const Case cases[] = {
        {1080, 2340, {0, 240, 1080, 1080}}, // 780 - 540
        {1080, 1920, {0, 100, 1080, 1080}},
        {1080, 1620, {0, 0, 1080, 1080}}, // 540 is not below 540
        {1080, 1500, {0, 0, 1080, 1080}},
        {2340, 1080, {0, 0, 2340, 2340}}, // landscape: taller than the screen, from the bottom edge
        {1, 7, {0, 2, 1, 1}},             // 7 / 3 - 1 / 2 = 2 - 0
        {0, 2340, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(BackgroundScreenShotCapturer::CaptureRectFor(c.width, c.height), c.expected);
    }
}

TEST(Sharing, CapturedSquareIsShownAFrameLater) {
    struct Case {
        const char* name;
        int width, height;
        int firstRow;     ///< screen row (from the bottom) at the picture's bottom edge
        int capturedRows; ///< rows of the picture that come from the screen; the rest stay black
    };
    // At 6 by 18 the square starts at 18 / 3 - 6 / 2 = 3 and fits on the screen. At 8 by 5 it
    // starts at 0 and is 8 rows high, but the screen has only 5, so the top three rows of the
    // picture stay black.
    const Case cases[] = {
        {"tall screen", 6, 18, 3, 6},
        {"wide screen", 8, 5, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine e;
        // The screen gets the same size as the frames handed out, so the square worked out from
        // one fits the other.
        e.screen().width = c.width;
        e.screen().height = c.height;
        e.System<engine::FrameCapture>().source = [&] { return PositionFrame(c.width, c.height); };
        auto& canvas = e.CreateObject("Canvas");
        auto& frame = e.CreateObject("ScreenShotFrame", &canvas).AddComponent<engine::Image>();
        auto& capturer = canvas.AddComponent<BackgroundScreenShotCapturer>();
        capturer.screenShotImageFrame = &frame;
        e.Step(0.02f);

        capturer.CaptureScreenShot();
        e.Step(0.02f);
        EXPECT_EQ(frame.sprite.texture, nullptr); // shown only once the next frame is drawn
        e.Step(0.02f);
        ASSERT_NE(frame.sprite.texture, nullptr);
        const engine::Texture& picture = *frame.sprite.texture;
        ASSERT_EQ(picture.width, c.width);
        ASSERT_EQ(picture.height, c.width);
        for (int row = 0; row < c.width; ++row) {
            // Looks at the rightmost column, whose red value is the width less one; a picture
            // shifted or cut sideways would not end on it. For the tall screen, row 0 must read 5,
            // 3, 7 and row 5 must read 5, 8, 7.
            const auto pixel = PixelFromBottom(picture, c.width - 1, row);
            if (row < c.capturedRows) {
                EXPECT_EQ(pixel,
                          (std::array<uint8_t, 4>{uint8_t(c.width - 1), uint8_t(c.firstRow + row), 7, 255}));
            } else {
                // The filling is opaque black, so the picture has no see-through part.
                EXPECT_EQ(pixel, (std::array<uint8_t, 4>{0, 0, 0, 255}));
            }
        }
    }
}

TEST(Sharing, CaptureWithoutAFrameLeavesTheImageAlone) {
    engine::Engine e;
    engine::LogCapture log;
    auto& object = e.CreateObject("Capturer");
    auto& frame = object.AddComponent<engine::Image>();
    auto& capturer = object.AddComponent<BackgroundScreenShotCapturer>();
    capturer.screenShotImageFrame = &frame;
    e.Step(0.02f);
    capturer.CaptureScreenShot();
    // Runs well past the frame in which a picture would appear, so the empty image is not merely
    // one that has yet to be filled.
    e.Run(0.1);
    EXPECT_EQ(frame.sprite.texture, nullptr);
    EXPECT_TRUE(log.Contains("Screenshot not taken: no frame to read"));
}

TEST(Sharing, ShareWritesThePictureAndStartsATextRequestDirectly) {
    struct Case {
        const char* name;
        bool withPicture;
        const char* fileExists;
    };
    const Case cases[] = {
        {"picture set", true, "File exist : True"},
        {"no picture", false, "File exist : False"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        // The data path is shared by the whole program. It points into this case's folder, so the
        // picture written here is removed along with it.
        engine::Application::dataPath = folder.path;
        engine::LogCapture log;
        engine::Engine e;
        auto& device = platform::ProvideDesktopDevice(e);
        (void)device;
        auto& sharing = e.CreateObject("Sharing").AddComponent<game::GeneralSharing>();
        if (c.withPicture) {
            auto picture = std::make_shared<engine::Texture>();
            // Width and height differ, so a file written with the two swapped is noticed.
            picture->width = 3;
            picture->height = 2;
            picture->rgba.assign(3 * 2 * 4, 200);
            sharing.MyImage = picture;
        }
        e.Step(0.02f);
        sharing.OnShareSimpleText();
        e.Step(0.02f);

        const std::string path = folder.File("MyImage.png");
        EXPECT_EQ(game::GeneralSharing::ImagePath(), path);
        EXPECT_TRUE(log.Contains(c.fileExists));
        if (c.withPicture) {
            const PngSize size = ReadPngSize(path);
            EXPECT_EQ(size.width, 3);
            EXPECT_EQ(size.height, 2);
        }
        // The same request is expected with and without a picture: a missing file changes the log
        // line about the file but does not stop the sharing.
        EXPECT_TRUE(log.Contains(
            "Send request: type \"image/*\", subject \"Text Sharing \", title \"Text Sharing \", "
            "text \"Text Sharing Android Demo\", started directly"));
        // Cleared so that later tests do not inherit a folder that is about to be deleted. The
        // checks above do not leave the test when they fail, so this line is still reached.
        engine::Application::dataPath.clear();
    }
}

TEST(Sharing, LinksOpenThroughXdgOpenAsOneArgument) {
    struct Case {
        const char* url;
        const char* opened; ///< the argument given to xdg-open; empty when the link is refused
    };
    // Store links are turned into web links and an upper-case scheme is written in lower case.
    // Shell characters pass through untouched, as the link travels as one argument. Links with a
    // space or line break, other schemes, an empty text and anything that xdg-open could take for
    // an option are refused.
    const Case cases[] = {
        {"market://details?id=com.dribbix.arbasketball",
         "https://play.google.com/store/apps/details?id=com.dribbix.arbasketball"},
        {"itms-apps://itunes.apple.com/app/id1488888888", "https://itunes.apple.com/app/id1488888888"},
        {"mailto:support@dribbix.app?subject=Dribbix&body=",
         "mailto:support@dribbix.app?subject=Dribbix&body="},
        {"https://example.com/a;b&c|d$(touch%20x)`id`", "https://example.com/a;b&c|d$(touch%20x)`id`"},
        {"HTTPS://example.com", "https://example.com"},
        {"https://example.com/a b", ""},
        {"https://example.com/\nrm", ""},
        {"--help", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        engine::LogCapture log;
        RecordedLaunches recorded;
        platform::DesktopDevice device([] {}, recorded.Launcher());
        device.OpenUrl(c.url);
        if (*c.opened) {
            ASSERT_EQ(recorded.launches.size(), 1u);
            EXPECT_EQ(recorded.launches[0], (std::vector<std::string>{"xdg-open", c.opened}));
            EXPECT_TRUE(log.Contains(std::string("Opening link ") + c.opened));
        } else {
            // A refused link never reaches the launcher and is reported exactly once.
            EXPECT_TRUE(recorded.launches.empty());
            EXPECT_EQ(log.Count("Link not opened: "), 1);
        }
    }

    engine::LogCapture log;
    RecordedLaunches missing;
    // From here the launcher says the program could not be started; the link itself is acceptable,
    // so the message has to blame the missing program.
    missing.succeed = false;
    platform::DesktopDevice device([] {}, missing.Launcher());
    device.OpenUrl("https://example.com");
    EXPECT_TRUE(log.Contains("Link not opened, xdg-open is not available: https://example.com"));
}

TEST(Sharing, SpawnedProgramsGetTheirArgumentsWithoutAShell) {
    TempFolder folder;
    // Through a shell this would make a folder "a" and the file "injected"; as one argument it is a
    // single path whose first folder is named "a;touch ".
    const std::string literal = folder.File("a;touch " + folder.File("injected"));
    platform::SpawnedProcesses spawned;
    ASSERT_TRUE(spawned.Spawn({"mkdir", "-p", literal}));
    // Waits for up to 500 * 10 ms = 5 s. Reap belongs inside the loop, since finished programs
    // have to be collected before the number running can fall.
    for (int i = 0; i < 500 && spawned.running() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        spawned.Reap();
    }
    EXPECT_EQ(spawned.running(), 0u);
    EXPECT_TRUE(std::filesystem::is_directory(literal));
    EXPECT_FALSE(std::filesystem::exists(folder.File("injected")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("a")));

    engine::LogCapture log;
    // A program that does not exist is reported by Spawn itself, not later through Reap.
    EXPECT_FALSE(spawned.Spawn({"dribbix-no-such-program"}));
    EXPECT_EQ(log.Count("Cannot start dribbix-no-such-program"), 1);
}

TEST(Sharing, ToastsShowForAShortWhile) {
    engine::LogCapture log;
    platform::DesktopDevice device([] {});
    // Tick takes the time itself and not the time passed. The toast has no time of its own, so the
    // clock is set to 10 before it is shown; it is still there at 11.9 and gone at exactly 12, two
    // seconds later.
    device.Tick(10.0);
    device.ShowToast("Camera permission is needed to run this application.");
    EXPECT_EQ(device.toast(), "Camera permission is needed to run this application.");
    EXPECT_TRUE(log.Contains("Toast: Camera permission is needed to run this application."));
    device.Tick(11.9);
    EXPECT_FALSE(device.toast().empty());
    device.Tick(12.0);
    EXPECT_TRUE(device.toast().empty());
}
