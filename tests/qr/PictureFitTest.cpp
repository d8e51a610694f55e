#include "platform/desktop/camera/PictureFit.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

engine::RgbImage Flat(int width, int height, uint8_t value) {
    return {width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 3, value)};
}

uint8_t At(const engine::RgbImage& image, int x, int y) {
    // Red stands for the whole pixel, as the three channels are equal here; x and y must lie
    // inside the image.
    return image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
}

TEST(FitPicture, TheWholePictureFitsCentredWithGreyAround) {
    // A wide picture (a desktop's screen) in a tall phone screen: bands above and below.
    engine::RgbImage wide = Flat(8, 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x)
            wide.rgb[(size_t(y) * 8 + size_t(x)) * 3] = 200; // the right half bright
    // The width limits the fit, since 4/8 is less than 6/4: 8x4 shrinks to 4x2 and fills rows 2
    // and 3, leaving two grey rows on either side.
    const engine::RgbImage fitted = platform::FitPicture(wide, 4, 6);
    ASSERT_EQ(fitted.width, 4);
    ASSERT_EQ(fitted.height, 6);
    EXPECT_EQ(At(fitted, 0, 0), 128); // the band above
    EXPECT_EQ(At(fitted, 0, 5), 128); // the band below
    EXPECT_EQ(At(fitted, 0, 2), 0);   // the left half, halved
    EXPECT_EQ(At(fitted, 3, 3), 200); // the right half, halved
}

TEST(FitPicture, SizesAndMalformedPictures) {
    struct Case {
        const char* what;
        engine::RgbImage picture;
        int width, height;
        int wantWidth; // 0: empty
    };
    const Case cases[] = {
        {"the screen's size is kept", Flat(5, 3, 7), 5, 3, 5},
        {"a small picture is enlarged", Flat(2, 2, 9), 6, 6, 6},
        {"a malformed picture", engine::RgbImage{4, 4, std::vector<uint8_t>(3, 0)}, 4, 4, 0},
        {"no screen", Flat(2, 2, 9), 0, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::RgbImage fitted = platform::FitPicture(c.picture, c.width, c.height);
        EXPECT_EQ(fitted.width, c.wantWidth);
        if (c.wantWidth > 0) {
            EXPECT_TRUE(fitted.wellFormed());
            // A flat source has one value throughout, so its first byte is what the centre must
            // show.
            EXPECT_EQ(At(fitted, c.wantWidth / 2, fitted.height / 2), c.picture.rgb[0]);
        }
    }
}

TEST(FitPicture, ScreenPixelsInTheirOwnLayoutFitAsTheSamePictureInRgb) {
    // A grab's BGRX rows, padded beyond the pixels, against the same picture as RGB: the same result for
    // a screen shrunk, kept and enlarged.
    constexpr int W = 7, H = 5, STRIDE = W * 4 + 12;
    engine::RgbImage rgb = Flat(W, H, 0);
    std::vector<uint8_t> bgrx(size_t(STRIDE) * H, 0xEE); // padding and X bytes that must not be read
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const uint8_t r = uint8_t(30 * x + y), g = uint8_t(200 - 20 * y), b = uint8_t(11 * x * y);
            uint8_t* px = rgb.rgb.data() + (size_t(y) * W + size_t(x)) * 3;
            px[0] = r, px[1] = g, px[2] = b;
            uint8_t* grab = bgrx.data() + size_t(y) * STRIDE + size_t(x) * 4;
            grab[0] = b, grab[1] = g, grab[2] = r;
        }
    const platform::PixelRows rows{bgrx.data(), W, H, STRIDE, 4, 2, 1, 0};
    for (auto [width, height] : {std::pair{3, 4}, std::pair{W, H}, std::pair{16, 9}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const engine::RgbImage fitted = platform::FitPixels(rows, width, height);
        ASSERT_TRUE(fitted.wellFormed());
        EXPECT_EQ(fitted.rgb, platform::FitPicture(rgb, width, height).rgb);
    }
    EXPECT_TRUE(platform::FitPixels({nullptr, W, H, STRIDE, 4, 2, 1, 0}, 3, 4).empty());
}

} // namespace
