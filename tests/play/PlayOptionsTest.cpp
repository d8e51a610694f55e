/*
 * Table-driven checks of how the play window's options are read and how its frame rate is chosen,
 * without opening a window. Both parsers return a result that tests false on refusal and explain
 * themselves through the error string, so each loop checks success first and reads the result only
 * if there is one. The frame rate follows from the options, the game's target and whether a script
 * runs.
 */
#include "apps/play/PlayOptions.h"

#include <gtest/gtest.h>

namespace dribbix::play {
namespace {

TEST(PlayOptions, WindowSizes) {
    struct Case {
        const char* text;
        bool ok;
        int width, height;
    };
    // The lower limit lies between 63 and 64, and 9000 is too large. The whole text must parse, so
    // "540x1170px" and "5.5x100" fail, and 99999999999 must be refused rather than wrapped into an
    // int. Refused rows' zeros are never compared.
    const Case cases[] = {
        {"540x1170", true, 540, 1170}, {"1080X2340", true, 1080, 2340}, {"64x64", true, 64, 64},
        {"63x100", false, 0, 0},       {"100x9000", false, 0, 0},       {"540", false, 0, 0},
        {"540x", false, 0, 0},         {"x1170", false, 0, 0},          {"-540x1170", false, 0, 0},
        {"540x1170px", false, 0, 0},   {"5.5x100", false, 0, 0},        {"99999999999x100", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto size = ParseWindowSize(c.text, error);
        EXPECT_EQ(bool(size), c.ok);
        if (size) {
            EXPECT_EQ(size->width, c.width);
            EXPECT_EQ(size->height, c.height);
        } else {
            // The message must quote the refused text.
            EXPECT_NE(error.find(c.text), std::string::npos) << error;
        }
    }
}

TEST(PlayOptions, ScreenshotRequests) {
    struct Case {
        const char* text;
        bool ok;
        int64_t frame;
        const char* path;
    };
    // Frames count from 1, so 0 is refused like -5.
    const Case cases[] = {
        {"120:menu.png", true, 120, "menu.png"},
        {"1:/tmp/a:b.png", true, 1, "/tmp/a:b.png"}, // only the first colon splits
        {"0:menu.png", false, 0, ""},
        {"-5:menu.png", false, 0, ""},
        {"12:", false, 0, ""},
        {"menu.png", false, 0, ""},
        {"ten:menu.png", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto shot = ParseScreenshotRequest(c.text, error);
        EXPECT_EQ(bool(shot), c.ok);
        if (shot) {
            EXPECT_EQ(shot->frame, c.frame);
            EXPECT_EQ(shot->path, c.path);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(PlayOptions, TheWindowPacesItselfToTheGamesFrameRateUnlessToldOrScripted) {
    struct Case {
        std::optional<int> fps;
        int target;
        bool scripted;
        int paced;
    };
    const Case cases[] = {
        {std::nullopt, 30, false, 30}, // the game's own 30 frames a second
        {std::nullopt, 0, false, 0},   // no target: as fast as the display lets it
        {std::nullopt, 30, true, 0},   // a script steps fixed frames as fast as it can
        {60, 30, false, 60},           // --fps wins
        {20, 30, true, 20},            // also for a script
    };
    for (const Case& c : cases) {
        // An unset fps shows as 0 in this trace only; the options below receive the optional
        // itself.
        SCOPED_TRACE(testing::Message() << c.fps.value_or(0) << " " << c.target << " " << c.scripted);
        PlayOptions options;
        options.fps = c.fps;
        EXPECT_EQ(PacedFrameRate(options, c.target, c.scripted), c.paced);
    }
}

} // namespace
} // namespace dribbix::play
