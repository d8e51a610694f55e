/*
 * Takes text through whole round trips: it is encoded as a QR picture, made into a texture or
 * drawn on a lobby screen, photographed by a simulated camera, and decoded back to the same text.
 * The camera pictures are computed from the numbers of a shot, so no image files are needed. The
 * last test holds those pictures repeatable, without which a failing shot could not be replayed.
 */
#include "game/multiplayer/QRDecoderEncoder.h"
#include "platform/desktop/qr/ZxingQrCodec.h"
#include "tests/support/QrCameraPictures.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* SESSION = "3f2b8c1e-9a4d-4e7b-b2c6-0d5e8f1a7c39";

engine::RgbImage ToRgb(const engine::Texture& texture) {
    engine::RgbImage image{texture.width, texture.height, {}};
    // Copies three bytes of every four, dropping alpha because the decoder takes RGB: 256x256
    // pixels go from 262144 bytes to 196608.
    for (size_t i = 0; i < texture.rgba.size(); i += 4)
        image.rgb.insert(image.rgb.end(), texture.rgba.begin() + std::ptrdiff_t(i),
                         texture.rgba.begin() + std::ptrdiff_t(i + 3));
    return image;
}

} // namespace

TEST(QrCode, TheCodeImageReadsBackAsItsTextAndRefusesWhatCannotBeEncoded) {
    const platform::ZxingQrCodec codec;
    struct Case {
        std::string text;
        bool encodes;
    };
    const Case cases[] = {
        {SESSION, true},
        {"https://example.com/join?session=1", true}, // any text travels unchanged
        {std::string(4000, 'a'), false},              // more than the largest code holds
    };
    for (const Case& c : cases) {
        // Cut to 40 characters, or the 4000-character case would flood a failure message.
        SCOPED_TRACE(c.text.substr(0, 40));
        const auto texture = game::QRDecoderEncoder::generateQR(codec, c.text);
        // A null texture is how a refusal shows. A mismatch ends the test here, so only a text
        // that was rightly refused reaches the continue.
        ASSERT_EQ(texture != nullptr, c.encodes);
        if (!texture) continue;
        EXPECT_EQ(texture->width, 256);
        EXPECT_EQ(texture->height, 256);
        EXPECT_EQ(codec.Decode(ToRgb(*texture)).text, c.text);
    }
    EXPECT_TRUE(codec.Encode(SESSION, 0, 256).empty());
    // A 4x4 picture needs 48 bytes and this one has 5.
    EXPECT_FALSE(codec.Decode(engine::RgbImage{4, 4, std::vector<uint8_t>(5)}).text); // malformed
}

// The hardest corner of each range the joining phone meets; every one must read.
TEST(QrCode, CameraPicturesOfTheLobbyScreenReadAtTheEdgesOfEveryRange) {
    const platform::ZxingQrCodec codec;
    // Drawn once for all cases, so they differ in the camera's shot alone.
    const auto screen = testsupport::LobbyScreen(codec.Encode(SESSION, 256, 256), 256);
    struct Case {
        const char* name;
        testsupport::QrShot shot;
    };
    const Case cases[] = {
        {"far", {.screenShare = 0.25f}},
        {"near", {.screenShare = 0.9f}},
        {"turned", {.screenShare = 0.4f, .rollDeg = 30}},
        {"turned back", {.screenShare = 0.4f, .rollDeg = -30}},
        {"tilted", {.screenShare = 0.4f, .tiltDeg = 35}},
        {"tilted sideways", {.screenShare = 0.4f, .tiltDeg = 35, .tiltAxisDeg = 90}},
        {"blurred far", {.screenShare = 0.25f, .blurPx = 2}},
        {"dim and noisy", {.screenShare = 0.3f, .brightness = 0.45f, .noise = 10}},
        {"bright", {.screenShare = 0.5f, .brightness = 1.5f}},
        {"glare on the code",
         {.screenShare = 0.5f, .glare = 0.6f, .glareAt = {0.45f, 0.5f}, .glareRadius = 0.1f}},
        {"everything at once",
         {.screenShare = 0.3f,
          .rollDeg = 25,
          .tiltDeg = 30,
          .tiltAxisDeg = 45,
          .blurPx = 1.5f,
          .brightness = 0.6f,
          .noise = 8,
          .glare = 0.4f,
          .glareAt = {0.6f, 0.4f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty optional equals no string, so an unread code fails the check instead of
        // throwing.
        EXPECT_EQ(codec.Decode(testsupport::CameraPicture(screen, c.shot)).text, SESSION);
    }
}

TEST(QrCode, ThePictureOfAShotRepeatsForItsSeed) {
    const platform::ZxingQrCodec codec;
    const auto screen = testsupport::LobbyScreen(codec.Encode(SESSION, 256, 256), 256, 270, 585);
    const auto shot = testsupport::RandomQrShot(7);
    EXPECT_EQ(testsupport::CameraPicture(screen, shot, 270, 585).rgb,
              testsupport::CameraPicture(screen, shot, 270, 585).rgb);
    // Without this, a camera that ignored the seed would pass the check above.
    EXPECT_NE(testsupport::CameraPicture(screen, shot, 270, 585).rgb,
              testsupport::CameraPicture(screen, testsupport::RandomQrShot(8), 270, 585).rgb);
}
