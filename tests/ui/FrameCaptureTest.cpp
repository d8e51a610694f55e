/*
 * Checks writing pictures as PNG, cropping them and reading frames from the front end. The tests
 * use a tiny picture whose bytes tell where each pixel came from, so a flipped or shifted result
 * shows up at once. Files are read back through libpng directly, independently of the writer, in a
 * folder that TempDir empties first and the test removes at its end.
 */
#include "engine/render/FrameCapture.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <png.h>

using namespace engine;

namespace {

// A 3 × 2 picture whose pixels carry their own column and row (from the top).
RgbImage Pattern() {
    RgbImage image{3, 2, {}};
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            image.rgb.insert(image.rgb.end(), {uint8_t(col), uint8_t(row), 200});
    return image;
}

// Returns an empty image when libpng cannot read the file, so a later comparison with the pattern
// fails.
RgbImage ReadBack(const std::string& path) {
    png_image png;
    // libpng's simplified interface requires the structure to be zeroed and its version set before
    // reading begins.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return {};
    // Must follow the begin call, which fills in the file's own format, and precede
    // PNG_IMAGE_SIZE, which uses the format: 3 × 2 pixels of RGB take 18 bytes.
    png.format = PNG_FORMAT_RGB;
    RgbImage image{int(png.width), int(png.height), std::vector<uint8_t>(PNG_IMAGE_SIZE(png))};
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) return {};
    return image;
}

// Named after the running test, so tests do not share a folder, and callable only while one runs.
// Clearing it first removes files left by a run that stopped early.
std::filesystem::path TempDir() {
    auto dir =
        std::filesystem::temp_directory_path() /
        ("dribbix_capture_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace

TEST(FrameCapture, WrittenPngReadsBackPixelForPixel) {
    const auto dir = TempDir();
    const std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(WritePng(Pattern(), path));
    const RgbImage back = ReadBack(path);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgb, Pattern().rgb);
    // No temporary file may remain beside the picture after a successful write.
    EXPECT_FALSE(std::filesystem::exists(path + ".partial"));
    std::filesystem::remove_all(dir);
}

TEST(FrameCapture, RefusesWhatItCannotWriteAndKeepsTheOldFile) {
    const auto dir = TempDir();
    const std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(WritePng(Pattern(), path));
    struct Case {
        const char* name;
        RgbImage image;
        std::string path;
    };
    // The first two cases aim at the existing file, so a writer that opened it before checking the
    // image would destroy it. The second has 5 bytes where 18 are needed.
    const Case cases[] = {
        {"empty image", RgbImage{}, path},
        {"too few bytes", RgbImage{3, 2, std::vector<uint8_t>(5)}, path},
        {"missing folder", Pattern(), (dir / "missing" / "shot.png").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(WritePng(c.image, c.path));
        EXPECT_EQ(log.Count("not written"), 1);
    }
    EXPECT_EQ(ReadBack(path).rgb, Pattern().rgb);
    std::filesystem::remove_all(dir);
}

TEST(FrameCapture, CropUsesBottomLeftOriginAndClampsToTheImage) {
    struct Case {
        const char* name;
        int x, y, width, height;
        int outWidth, outHeight;
        int firstCol, firstRow; // of the output's top-left pixel in the source (rows from the top)
    };
    // y counts from the bottom but firstRow from the top, so y = 1 in this two-row picture is row
    // 0. The overhanging case spans columns 1 to 11 and rows -4 to 6, which clamp to 1 to 3 and 0
    // to 2: a 2 × 2 result.
    const Case cases[] = {
        {"bottom row", 0, 0, 3, 1, 3, 1, 0, 1},     {"top right pixel", 2, 1, 1, 1, 1, 1, 2, 0},
        {"overhanging", 1, -4, 10, 10, 2, 2, 1, 0}, {"outside", 5, 5, 2, 2, 0, 0, 0, 0},
        {"no width", 0, 0, 0, 2, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RgbImage out = CropBottomLeft(Pattern(), c.x, c.y, c.width, c.height);
        EXPECT_EQ(out.width, c.outWidth);
        EXPECT_EQ(out.height, c.outHeight);
        // An empty result has no first pixel to look at.
        if (out.empty()) continue;
        ASSERT_TRUE(out.wellFormed());
        EXPECT_EQ(out.rgb[0], c.firstCol);
        EXPECT_EQ(out.rgb[1], c.firstRow);
    }
}

TEST(FrameCapture, ReadPixelsComesFromTheFrontEndAndRejectsMalformedFrames) {
    Engine e;
    auto& capture = e.System<FrameCapture>();
    // Without a source there is no frame to hand out, and the result is an empty image.
    EXPECT_TRUE(capture.ReadPixels().empty());
    capture.source = [] { return Pattern(); };
    EXPECT_EQ(capture.ReadPixels().rgb, Pattern().rgb);
    // A 4 × 4 frame needs 48 bytes, so 3 must be refused with a log message instead of being
    // passed on.
    capture.source = [] { return RgbImage{4, 4, std::vector<uint8_t>(3)}; };
    LogCapture log;
    EXPECT_TRUE(capture.ReadPixels().empty());
    EXPECT_EQ(log.Count("malformed"), 1);
}
