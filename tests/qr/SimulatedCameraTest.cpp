#include "engine/core/Engine.h"
#include "engine/ui/CanvasPicture.h"
#include "engine/ui/Widgets.h"
#include "game/multiplayer/QRDecoderEncoder.h"
#include "platform/desktop/camera/SimulatedPhoneCamera.h"
#include "platform/desktop/qr/ZxingQrCodec.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* SESSION = "3f2b8c1e-9a4d-4e7b-b2c6-0d5e8f1a7c39";

// A host's screen: a panel over the screen with the session's code at 80 % of its width.
struct HostScreen {
    platform::ZxingQrCodec codec;
    engine::Engine engine;
    HostScreen() {
        engine::GameObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& panel = engine.CreateObject("Panel", &canvas);
        panel.AddComponent<engine::RectBox>();
        panel.AddComponent<engine::Image>().color = {0.1f, 0.15f, 0.35f, 1};
        engine::GameObject& qr = engine.CreateObject("QRimage", &panel);
        auto& box = qr.AddComponent<engine::RectBox>();
        box.anchorMin = box.anchorMax = {0.5f, 0.55f};
        box.offsetMin = {-432, -432};
        box.offsetMax = {432, 432};
        qr.AddComponent<engine::Image>().sprite = {game::QRDecoderEncoder::generateQR(codec, SESSION), true};
        engine::GameObject& title = engine.CreateObject("Title", &panel);
        auto& titleBox = title.AddComponent<engine::RectBox>();
        titleBox.anchorMin = {0.1f, 0.85f};
        titleBox.anchorMax = {0.9f, 0.92f};
        title.AddComponent<engine::Text>().text = "Scan to join";
    }
};

TEST(CanvasPicture, DrawsPanelsTexturesAndTextWhereTheLayoutPutsThem) {
    HostScreen host;
    const engine::RgbImage picture = engine::DrawCanvasPicture(host.engine, 540, 1170);
    ASSERT_TRUE(picture.wellFormed());
    auto at = [&](float x, float y) { // fractions of the picture from its top left
        const size_t i = (size_t(y * 1170) * 540 + size_t(x * 540)) * 3;
        return std::array<int, 3>{picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]};
    };
    const std::array<int, 3> panel{26, 38, 89}, white{255, 255, 255};
    EXPECT_EQ(at(0.02f, 0.98f), panel);
    EXPECT_EQ(at(0.5f, 0.2f), panel); // between the title and the code
    // The title's blocks in its band, white on the panel.
    int titleWhite = 0;
    for (float x = 0.1f; x < 0.9f; x += 0.005f)
        titleWhite += at(x, 0.115f) == white;
    EXPECT_GT(titleWhite, 20);
    EXPECT_EQ(at(0.05f, 0.115f), panel);
    platform::ZxingQrCodec codec;
    const auto read = codec.Decode(picture);
    EXPECT_EQ(read.text.value_or(""), SESSION);
    EXPECT_TRUE(engine::DrawCanvasPicture(host.engine, 0, 10).empty());
}

TEST(SimulatedPhoneCamera, SeesTheHostsCodeFromTwentyToSixtyCentimetres) {
    HostScreen host;
    engine::Engine joiner;
    platform::ZxingQrCodec codec;
    for (float distance : {20.0f, 30.0f, 40.0f, 50.0f, 60.0f}) {
        for (uint64_t seed : {1u, 2u}) {
            SCOPED_TRACE(testing::Message() << distance << " cm, seed " << seed);
            platform::HeldCameraPose pose = platform::HeldCameraPose::Draw(seed);
            pose.distanceCm = distance;
            platform::SimulatedPhoneCamera camera(
                joiner, [&] { return engine::DrawCanvasPicture(host.engine, 540, 1170); }, pose);
            const engine::RgbImage picture = camera.Capture(1080, 2340);
            ASSERT_TRUE(picture.wellFormed());
            EXPECT_EQ(codec.Decode(picture).text.value_or(""), SESSION);
            // Nearer, bigger: the screen's width in the picture falls with the distance.
            const auto& c = camera.screenCorners();
            ASSERT_EQ(c.size(), 4u);
            const float shown = glm::distance(c[0], c[1]) / 1080.0f;
            EXPECT_NEAR(shown, 6.8f / distance / (2 * std::tan(glm::radians(22.5f))), 0.06f);
        }
    }
}

TEST(SimulatedPhoneCamera, MakesPicturesAtItsFrameRateAndSeesTheRoomWithoutAScreen) {
    engine::Engine joiner;
    int fetched = 0;
    platform::SimulatedPhoneCamera camera(
        joiner,
        [&] {
            ++fetched;
            return engine::RgbImage{};
        },
        platform::HeldCameraPose::Draw(4));
    const engine::RgbImage first = camera.Capture(64, 128);
    ASSERT_TRUE(first.wellFormed());
    EXPECT_TRUE(camera.screenCorners().empty());
    joiner.Step(1.0f / 60);
    EXPECT_EQ(camera.Capture(64, 128).rgb, first.rgb); // half a camera frame later: the same picture
    joiner.Step(1.0f / 60);
    EXPECT_NE(camera.Capture(64, 128).rgb, first.rgb); // a new picture, with new sensor noise
    EXPECT_EQ(fetched, 1);                             // the other screen is fetched ten times a second
    EXPECT_TRUE(camera.Capture(0, 128).empty());
}

} // namespace
