#include "platform/desktop/camera/SimulatedPhoneCamera.h"

#include "engine/core/Engine.h"
#include "platform/desktop/camera/PictureOptics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace platform {
namespace {

/// xorshift64*: small, fast and the same everywhere, so a seed gives the same pictures.
struct CameraRandom {
    uint64_t state;
    explicit CameraRandom(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
        if (state == 0) state = 1;
    }
    uint64_t Next() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1Dull;
    }
    float Value() { return float(Next() >> 40) / float(1 << 24); }
    float Range(float a, float b) { return a + (b - a) * Value(); }
    /// Roughly normal, from the sum of four uniforms.
    float Gauss() { return (Value() + Value() + Value() + Value() - 2.0f) * 1.732f; }
};

// Noise samples kept; each picture reads them from a fresh offset.
constexpr size_t GRAIN_SIZE = size_t(1) << 18;
// The phone's frame around its screen, as a share of the screen's width.
constexpr double BEZEL = 0.04;
constexpr uint8_t BEZEL_GREY = 14;

} // namespace

HeldCameraPose HeldCameraPose::Draw(uint64_t seed) {
    CameraRandom r(seed);
    HeldCameraPose pose;
    pose.distanceCm = r.Range(20, 60);
    pose.rollDeg = r.Range(-15, 15);
    pose.tiltDeg = r.Range(0, 25);
    pose.tiltAxisDeg = r.Range(0, 180);
    pose.aim = {r.Range(0.4f, 0.6f), r.Range(0.4f, 0.6f)};
    pose.blurPx = r.Range(0.3f, 1.5f);
    pose.brightness = r.Range(0.7f, 1.2f);
    pose.noise = r.Range(1, 8);
    pose.seed = seed;
    return pose;
}

SimulatedPhoneCamera::SimulatedPhoneCamera(const engine::Engine& engine,
                                           std::function<engine::RgbImage()> screenInView,
                                           const HeldCameraPose& pose,
                                           const SimulatedCameraSettings& settings)
    : engine_(engine), screenInView_(std::move(screenInView)), pose_(pose), settings_(settings) {}

void SimulatedPhoneCamera::Hold(const HeldCameraPose& pose) {
    pose_ = pose;
    stale_ = true;
    room_ = {};
}

engine::RgbImage SimulatedPhoneCamera::Capture(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    if (room_.width != width || room_.height != height) {
        MakeRoom(width, height);
        stale_ = true;
    }
    // Game time, a little early, so a frame rate that divides the game's is met on every due frame.
    const double now = engine_.time().time + 1e-6;
    if (stale_ || now - screenFetchedAt_ >= 1.0 / settings_.screenRefreshesPerSecond) {
        FetchScreen();
        screenFetchedAt_ = now;
    }
    if (stale_ || now - pictureMadeAt_ >= 1.0 / settings_.framesPerSecond) {
        Draw();
        pictureMadeAt_ = now;
        stale_ = false;
    }
    return picture_;
}

void SimulatedPhoneCamera::MakeRoom(int width, int height) {
    // A wall brightening towards the floor, with a few pieces of furniture.
    CameraRandom r(pose_.seed ^ 0x726f6f6dull);
    room_ = {width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 3)};
    for (int y = 0; y < height; ++y) {
        const uint8_t wall[3] = {uint8_t(140 + 50 * y / height), uint8_t(132 + 40 * y / height), 118};
        for (int x = 0; x < width; ++x)
            std::copy_n(wall, 3, &room_.rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]);
    }
    for (int i = 0; i < 7; ++i) {
        const int x0 = int(r.Range(0, float(width))), y0 = int(r.Range(0, float(height)));
        const int x1 = std::min(width, x0 + int(r.Range(0.08f, 0.45f) * float(width)));
        const int y1 = std::min(height, y0 + int(r.Range(0.04f, 0.3f) * float(height)));
        const uint8_t colour[3] = {uint8_t(r.Range(40, 220)), uint8_t(r.Range(40, 220)),
                                   uint8_t(r.Range(40, 220))};
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                std::copy_n(colour, 3, &room_.rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]);
    }
    grain_.resize(GRAIN_SIZE);
    for (int8_t& g : grain_)
        g = int8_t(std::clamp(std::lround(pose_.noise * r.Gauss()), -127l, 127l));
}

void SimulatedPhoneCamera::FetchScreen() {
    screen_ = screenInView_ ? screenInView_() : engine::RgbImage{};
    if (!screen_.wellFormed()) {
        screen_ = {};
        return;
    }
    // The lens blurs by picture pixels; the screen's picture is finer or coarser than they are.
    const double focal = 0.5 * room_.width / std::tan(glm::radians(0.5 * double(settings_.horizontalFovDeg)));
    const double shownWidth = focal * double(settings_.screenWidthCm) / double(pose_.distanceCm);
    BoxBlur(screen_, int(std::lround(double(pose_.blurPx) * double(screen_.width) / shownWidth)));
}

void SimulatedPhoneCamera::Draw() {
    picture_ = room_;
    corners_.clear();
    const int width = picture_.width, height = picture_.height;
    if (!screen_.empty()) {
        // The screen as a plane in front of a pinhole camera (x right, y down, z away): leaned, turned,
        // then placed at the distance with its centre where the pose aims.
        const double aspect = double(screen_.height) / double(screen_.width);
        const double w = settings_.screenWidthCm, h = w * aspect;
        const glm::dvec3 axis(std::cos(glm::radians(double(pose_.tiltAxisDeg))),
                              std::sin(glm::radians(double(pose_.tiltAxisDeg))), 0);
        const glm::dmat4 turn =
            glm::rotate(glm::dmat4(1), glm::radians(double(pose_.rollDeg)), glm::dvec3(0, 0, 1)) *
            glm::rotate(glm::dmat4(1), glm::radians(double(pose_.tiltDeg)), axis);
        const double focal = 0.5 * width / std::tan(glm::radians(0.5 * double(settings_.horizontalFovDeg)));
        const glm::dvec2 centre(double(pose_.aim.x) * width, double(pose_.aim.y) * height);
        std::array<glm::dvec2, 4> corners;
        const glm::dvec2 unit[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (size_t i = 0; i < 4; ++i) {
            const glm::dvec4 q = turn * glm::dvec4((unit[i].x - 0.5) * w, (unit[i].y - 0.5) * h, 0, 1);
            const double z = double(pose_.distanceCm) + q.z;
            corners[i] = centre + focal * glm::dvec2(q.x, q.y) / z;
            corners_.push_back(glm::vec2(corners[i]));
        }
        const glm::dmat3 toScreen = glm::inverse(SquareToQuad(corners));

        // Only the pixels around the screen and its frame need the inverse map.
        const double margin = BEZEL * 2 * focal * w / double(pose_.distanceCm);
        double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
        for (const glm::dvec2& c : corners) {
            x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
        }
        const int px0 = std::clamp(int(x0 - margin), 0, width),
                  px1 = std::clamp(int(x1 + margin) + 1, 0, width);
        const int py0 = std::clamp(int(y0 - margin), 0, height),
                  py1 = std::clamp(int(y1 + margin) + 1, 0, height);
        const double bezelV = BEZEL / aspect;
        for (int y = py0; y < py1; ++y) {
            uint8_t* px = &picture_.rgb[(size_t(y) * size_t(width) + size_t(px0)) * 3];
            for (int x = px0; x < px1; ++x, px += 3) {
                const glm::dvec3 s = toScreen * glm::dvec3(x + 0.5, y + 0.5, 1.0);
                const double u = s.x / s.z, v = s.y / s.z;
                if (u <= -BEZEL || u >= 1 + BEZEL || v <= -bezelV || v >= 1 + bezelV) continue;
                if (u < 0 || u >= 1 || v < 0 || v >= 1) {
                    px[0] = px[1] = px[2] = BEZEL_GREY;
                    continue;
                }
                float rgb[3];
                SampleBilinear(screen_, u * screen_.width, v * screen_.height, rgb);
                for (int k = 0; k < 3; ++k)
                    px[k] = uint8_t(std::clamp(rgb[k] + 0.5f, 0.0f, 255.0f));
            }
        }
    }

    // Exposure and sensor noise over the whole picture, by table: the cost of one pass.
    std::array<int, 256> exposed;
    for (int i = 0; i < 256; ++i)
        exposed[size_t(i)] = int(std::lround(float(i) * pose_.brightness));
    CameraRandom r(pose_.seed + ++frames_);
    size_t at = size_t(r.Next() % GRAIN_SIZE);
    for (uint8_t& c : picture_.rgb) {
        c = uint8_t(std::clamp(exposed[c] + grain_[at], 0, 255));
        if (++at == GRAIN_SIZE) at = 0;
    }
}

} // namespace platform
