/*
 * Checks that pictures written to disk come back from ReadPictureFile pixel for pixel, and that
 * bad files are refused with a telling reason. A small known pattern is stored as PNG through
 * WritePng and as hand-built PPM bytes, all inside a temporary folder that the fixture makes
 * before each test and deletes after it.
 */
#include "engine/render/PictureFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// A 3 × 2 picture whose pixels carry their own column and row (from the top).
engine::RgbImage Pattern() {
    engine::RgbImage image{3, 2, {}};
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            image.rgb.insert(image.rgb.end(), {uint8_t(col * 100), uint8_t(row * 200), 50});
    return image;
}

// The header holds a comment line on purpose, so the reader has to skip it. The pixels are
// appended by iterator range, which keeps zero bytes.
std::string Ppm8(const engine::RgbImage& image) {
    return "P6\n# a comment\n" + std::to_string(image.width) + " " + std::to_string(image.height) +
           "\n255\n" + std::string(image.rgb.begin(), image.rgb.end());
}

std::string Ppm16(const engine::RgbImage& image) {
    std::string text = "P6 " + std::to_string(image.width) + " " + std::to_string(image.height) + " 65535\n";
    for (uint8_t v : image.rgb) {
        // Multiplying by 257 repeats the byte in both halves: 200 becomes 51400, or 0xC8C8.
        // Scaling 65535 down to 255 therefore gives back exactly 200. PPM stores the high byte
        // first.
        const unsigned wide = unsigned(v) * 257u;
        text += char(wide >> 8);
        text += char(wide & 0xff);
    }
    return text;
}

struct PictureFiles : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir =
            fs::temp_directory_path() /
            ("dribbix_picture_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that ended before TearDown may have left behind.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the path is returned. Binary mode keeps newline bytes as they are.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    }
};

TEST_F(PictureFiles, PngAndPpmReadPixelForPixel) {
    const std::string png = (dir / "p.png").string();
    ASSERT_TRUE(engine::WritePng(Pattern(), png));
    for (const std::string& path :
         {png, Write("p8.ppm", Ppm8(Pattern())), Write("p16.ppm", Ppm16(Pattern()))}) {
        SCOPED_TRACE(path);
        std::string error;
        const auto image = engine::ReadPictureFile(path, error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(image->width, 3);
        EXPECT_EQ(image->height, 2);
        EXPECT_EQ(image->rgb, Pattern().rgb);
    }
}

TEST_F(PictureFiles, RefusesWhatIsNoPictureWithItsReason) {
    const std::string png = (dir / "whole.png").string();
    ASSERT_TRUE(engine::WritePng(Pattern(), png));
    std::ifstream in(png, std::ios::binary);
    const std::string pngBytes((std::istreambuf_iterator<char>(in)), {});
    const std::string ppm = Ppm8(Pattern());
    struct Case {
        const char* what;
        std::string path;
        std::string reason;
    };
    // Each broken file should fail for one reason. The cut PPM keeps 14 of its 18 pixel bytes. The
    // 5000 × 5000 one has no pixels at all, yet must be refused for its size, so that check has to
    // come first.
    const Case cases[] = {
        {"a missing file", (dir / "none.png").string(), "cannot read the picture"},
        {"a folder", dir.string(), "is not a file"},
        {"a text", Write("notes.txt", "hello"), "not a PNG or binary PPM (P6) picture"},
        {"an empty file", Write("empty.png", ""), "not a PNG or binary PPM (P6) picture"},
        {"a cut-off PNG", Write("cut.png", pngBytes.substr(0, pngBytes.size() / 2)), "PNG ("},
        {"a cut-off PPM", Write("cut.ppm", ppm.substr(0, ppm.size() - 4)), "its pixels end early"},
        {"a PPM without a size", Write("nosize.ppm", "P6\n# only\n"), "the PPM header is broken"},
        {"a PPM of no pixels", Write("zero.ppm", "P6 0 2 255\n"), "is not 1 to 4096 pixels on a side"},
        {"a PPM too large", Write("huge.ppm", "P6 5000 5000 255\n"), "is not 1 to 4096 pixels on a side"},
        {"a PPM with no largest value", Write("max0.ppm", "P6 1 1 0\nabc"), "largest value 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(engine::ReadPictureFile(c.path, error));
        // Only a part of the message is compared, so the rest may vary.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

} // namespace
