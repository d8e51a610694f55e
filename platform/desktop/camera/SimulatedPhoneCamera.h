#pragma once
// The camera of a joining phone, headless: it looks at another phone's screen held in front of it. Each
// picture is that screen's current picture in perspective (a phone held 20-60 cm away, a little turned
// and leaned, drawn from the seed of each join), with its dark bezel, over a room, blurred, exposed and
// with sensor noise. Like a real camera it makes a new picture only at its frame rate, and it fetches the
// other screen's picture only a few times a second; between those it hands out the last one, so the
// scanner's capture stays cheap on the main loop.
#include "platform/camera/CameraPictureSource.h"

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <vector>

namespace engine {
class Engine;
}

namespace platform {

/// How the player holds the phone in front of the other screen.
struct HeldCameraPose {
    float distanceCm = 30; ///< camera to the screen's centre
    float rollDeg = 0;     ///< turned in the screen's plane
    float tiltDeg = 0;     ///< leaned away from the camera about tiltAxisDeg
    float tiltAxisDeg = 0; ///< direction of the lean's axis in the screen's plane (0: horizontal)
    glm::vec2 aim{0.5f};   ///< where the screen's centre falls, as fractions of the picture
    float blurPx = 0.5f;   ///< box blur radius, picture pixels
    float brightness = 1;  ///< multiplies every pixel
    float noise = 3;       ///< standard deviation of the sensor noise, 0-255 steps
    uint64_t seed = 1;     ///< the room's clutter and the noise

    /// Every value drawn over its range from the seed: 20-60 cm, up to ±15° turned, up to 25° leaned.
    static HeldCameraPose Draw(uint64_t seed);
};

struct SimulatedCameraSettings {
    /// Field of view across the picture's width (a phone's main camera held upright), degrees.
    float horizontalFovDeg = 45;
    /// Short side of the screen held in view (a 6.1-inch phone), centimetres; its long side follows its
    /// picture, so a screen in landscape is as big as the same one upright.
    float screenShortSideCm = 6.8f;
    /// New pictures a second, game time.
    double framesPerSecond = 30;
    /// How often a second the other screen's picture is fetched again, game time.
    double screenRefreshesPerSecond = 10;
};

class SimulatedPhoneCamera final : public CameraPictureSource {
public:
    /// screenInView gives the current picture of the screen in front of the camera (RGB, any size;
    /// empty while there is none, when the camera sees the room alone). The engine's game time paces
    /// the frames.
    SimulatedPhoneCamera(const engine::Engine& engine, std::function<engine::RgbImage()> screenInView,
                         const HeldCameraPose& pose, const SimulatedCameraSettings& settings = {});

    engine::RgbImage Capture(int width, int height) override;
    /// The player holds the phone anew (a new join): the next picture uses this pose.
    void Hold(const HeldCameraPose& pose);
    const HeldCameraPose& pose() const { return pose_; }
    /// Where the corners of the screen in view fall in the last picture (pixels from the top left;
    /// top left, top right, bottom right, bottom left). Empty before the first picture with a screen.
    const std::vector<glm::vec2>& screenCorners() const { return corners_; }

private:
    void MakeRoom(int width, int height);
    void FetchScreen();
    void Draw();

    const engine::Engine& engine_;
    std::function<engine::RgbImage()> screenInView_;
    HeldCameraPose pose_;
    SimulatedCameraSettings settings_;

    engine::RgbImage room_;     ///< the background of pictures of this size and pose
    engine::RgbImage screen_;   ///< the other screen as last fetched, blurred for this pose
    double screenWidthCm_ = 0;  ///< how wide that screen is, across its picture's width
    engine::RgbImage picture_;  ///< the last picture made
    std::vector<int8_t> grain_; ///< sensor noise, read at a fresh offset each picture
    std::vector<glm::vec2> corners_;
    double screenFetchedAt_ = -1e9, pictureMadeAt_ = -1e9;
    uint64_t frames_ = 0;
    bool stale_ = true; ///< the pose or size changed since the last picture
};

} // namespace platform
