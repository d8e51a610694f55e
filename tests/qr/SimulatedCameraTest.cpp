// A joining phone's camera in front of a real host: the host's lobby drawn in software, seen by the
// simulated camera from 20 to 60 cm, reads as the session's name.
#include "engine/core/Engine.h"
#include "engine/ui/CanvasPicture.h"
#include "game/multiplayer/SessionConnector.h"
#include "platform/desktop/camera/SimulatedPhoneCamera.h"
#include "platform/desktop/qr/ZxingQrCodec.h"
#include "tests/support/PhoneHarness.h"
#include "tests/support/ScreenTaps.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

namespace {

// One phone that hosts from the menu, as a player does, up to its lobby showing the code.
class HostLobby : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        phones_ = new test_support::PhoneHarness({.phones = 1, .seed = 3});
        phones_->Launch();
        test_support::HarnessPhone& host = (*phones_)[0];
        auto shown = [&](const char* name) {
            return host.In([&] { return host.engine().Find(name) != nullptr; });
        };
        auto tap = [&](const char* name) {
            host.In([&] { EXPECT_TRUE(test_support::TapNamed(host.engine(), name)) << name; });
        };
        ASSERT_TRUE(phones_->RunUntil([&] { return shown("MainButtons"); }, 600));
        if (shown("WelcomeMessage")) tap("WelcomeCloseButton");
        tap("MultiplayerButton");
        if (shown("MultiplayerInfo")) tap("MultiInfoCloseButton");
        tap("HostButton");
        ASSERT_TRUE(phones_->RunUntil([&] { return shown("QRimage") && !session().empty(); }, 600));
    }
    static void TearDownTestSuite() {
        delete phones_;
        phones_ = nullptr;
    }
    static std::string session() {
        return (*phones_)[0].In([] { return game::SessionConnector::HostName; });
    }
    static engine::RgbImage Screen(int width, int height) {
        test_support::HarnessPhone& host = (*phones_)[0];
        return host.In([&] { return engine::DrawCanvasPicture(host.engine(), width, height); });
    }
    static test_support::PhoneHarness* phones_;
};

test_support::PhoneHarness* HostLobby::phones_ = nullptr;

TEST_F(HostLobby, TheDrawnLobbyShowsItsCodeOnItsBackdrop) {
    const engine::RgbImage picture = Screen(540, 1170);
    ASSERT_TRUE(picture.wellFormed());
    EXPECT_EQ(platform::ZxingQrCodec().Decode(picture).text.value_or(""), session());
    // The lobby's backdrop in the corners; the code's quiet zone white at the edge of its box.
    EXPECT_EQ(std::vector<uint8_t>(picture.rgb.begin(), picture.rgb.begin() + 3),
              (std::vector<uint8_t>{15, 18, 31}));
    EXPECT_TRUE(engine::DrawCanvasPicture((*phones_)[0].engine(), 0, 10).empty());
}

TEST_F(HostLobby, AJoiningPhonesCameraReadsTheCodeFromTwentyToSixtyCentimetres) {
    engine::Engine joiner;
    platform::ZxingQrCodec codec;
    for (float distance : {20.0f, 30.0f, 40.0f, 50.0f, 60.0f}) {
        for (uint64_t seed : {1u, 2u}) {
            SCOPED_TRACE(testing::Message() << distance << " cm, seed " << seed);
            platform::HeldCameraPose pose = platform::HeldCameraPose::Draw(seed);
            pose.distanceCm = distance;
            platform::SimulatedPhoneCamera camera(
                joiner, [] { return Screen(540, 1170); }, pose);
            const engine::RgbImage picture = camera.Capture(1080, 2340);
            ASSERT_TRUE(picture.wellFormed());
            EXPECT_EQ(codec.Decode(picture).text.value_or(""), session());
            // Nearer, bigger: the screen's width in the picture falls with the distance.
            const auto& c = camera.screenCorners();
            ASSERT_EQ(c.size(), 4u);
            const float shown = glm::distance(c[0], c[1]) / 1080.0f;
            EXPECT_NEAR(shown, 6.8f / distance / (2 * std::tan(glm::radians(22.5f))), 0.06f);
        }
    }
}

TEST(SimulatedPhoneCamera, SeesATurnedScreenAsBigAsTheSameScreenUpright) {
    engine::Engine joiner;
    platform::HeldCameraPose pose = platform::HeldCameraPose::Draw(5);
    pose.rollDeg = pose.tiltDeg = 0;
    // The screen's sides in the picture: across its width, then down its height.
    auto sides = [&](int width, int height) {
        platform::SimulatedPhoneCamera camera(
            joiner,
            [&] {
                return engine::RgbImage{width, height, std::vector<uint8_t>(size_t(width * height * 3), 200)};
            },
            pose);
        EXPECT_TRUE(camera.Capture(1080, 2340).wellFormed());
        const auto& c = camera.screenCorners();
        return c.size() == 4 ? glm::vec2(glm::distance(c[0], c[1]), glm::distance(c[1], c[2])) : glm::vec2(0);
    };
    const glm::vec2 upright = sides(540, 1170), turned = sides(1170, 540);
    EXPECT_GT(upright.x, 100.0f);
    EXPECT_NEAR(turned.x, upright.y, 0.01f * upright.y);
    EXPECT_NEAR(turned.y, upright.x, 0.01f * upright.x);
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
