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

// Noise samples kept; each picture reads them from a fresh offset.
constexpr size_t GRAIN_SIZE = size_t(1) << 18;
// The phone's frame around its screen, as a share of the screen's width.
constexpr float BEZEL = 0.04f;
constexpr uint8_t BEZEL_GREY = 14;

// Exposure: every channel times the brightness, by table.
void Expose(engine::RgbImage& image, float brightness) {
    std::array<uint8_t, 256> exposed;
    for (int i = 0; i < 256; ++i)
        exposed[size_t(i)] = uint8_t(std::clamp(std::lround(float(i) * brightness), 0l, 255l));
    for (uint8_t& c : image.rgb)
        c = exposed[c];
}

} // namespace

HeldCameraPose HeldCameraPose::Draw(uint64_t seed) {
    PictureRandom r(seed);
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
    PictureRandom r(pose_.seed ^ 0x726f6f6dull);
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
    Expose(room_, pose_.brightness);
    grain_.resize(GRAIN_SIZE);
    for (int8_t& g : grain_)
        g = int8_t(std::clamp(std::lround(pose_.noise * r.Gauss()), -127l, 127l));
}

void SimulatedPhoneCamera::FetchScreen() {
    screen_ = screenInView_ ? screenInView_() : engine::RgbImage{};
    if (!screen_.wellFormed() || screen_.width < 2 || screen_.height < 2) {
        screen_ = {};
        return;
    }
    // A phone's screen has one size whichever way it is turned: its picture's shorter side is the short
    // side.
    screenWidthCm_ =
        double(settings_.screenShortSideCm) * std::max(1.0, double(screen_.width) / screen_.height);
    // Kept at about twice the detail the camera sees of it, which is all the warp needs; the lens
    // blurs by picture pixels.
    const double focal = 0.5 * room_.width / std::tan(glm::radians(0.5 * double(settings_.horizontalFovDeg)));
    const double shownWidth = focal * screenWidthCm_ / double(pose_.distanceCm);
    screen_ = Shrink(screen_, int(double(screen_.width) / (2 * shownWidth)));
    BoxBlur(screen_, int(std::lround(double(pose_.blurPx) * double(screen_.width) / shownWidth)));
    Expose(screen_, pose_.brightness);
}

void SimulatedPhoneCamera::Draw() {
    picture_ = room_;
    corners_.clear();
    const int width = picture_.width, height = picture_.height;
    if (!screen_.empty()) {
        // The screen as a plane in front of a pinhole camera (x right, y down, z away): leaned, turned,
        // then placed at the distance with its centre where the pose aims.
        const double aspect = double(screen_.height) / double(screen_.width);
        const double w = screenWidthCm_, h = w * aspect;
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
        const glm::dmat3 toPicture = SquareToQuad(corners);
        const glm::dmat3 toScreen = glm::inverse(toPicture);

        // Only the pixels of the phone (its screen and frame) need the inverse map: row by row, the
        // span between the frame's edges.
        const double bezelV = BEZEL / aspect;
        std::array<glm::dvec2, 4> frame;
        const glm::dvec2 frameUnit[4] = {
            {-BEZEL, -bezelV}, {1 + BEZEL, -bezelV}, {1 + BEZEL, 1 + bezelV}, {-BEZEL, 1 + bezelV}};
        for (size_t i = 0; i < 4; ++i) {
            const glm::dvec3 p = toPicture * glm::dvec3(frameUnit[i], 1.0);
            frame[i] = glm::dvec2(p) / p.z;
        }
        double top = frame[0].y, bottom = top;
        for (const glm::dvec2& c : frame)
            top = std::min(top, c.y), bottom = std::max(bottom, c.y);
        const int py0 = std::clamp(int(std::floor(top)), 0, height),
                  py1 = std::clamp(int(std::ceil(bottom)) + 1, 0, height);
        const glm::mat3 inverse(toScreen);
        const int sw = screen_.width, sh = screen_.height;
        const uint8_t* source = screen_.rgb.data();
        for (int y = py0; y < py1; ++y) {
            const double cy = y + 0.5;
            double left = width, right = 0;
            for (size_t i = 0; i < 4; ++i) {
                const glm::dvec2 a = frame[i], b = frame[(i + 1) % 4];
                if ((cy < a.y) == (cy < b.y)) continue; // the edge does not cross this row
                const double x = a.x + (b.x - a.x) * (cy - a.y) / (b.y - a.y);
                left = std::min(left, x), right = std::max(right, x);
            }
            const int px0 = std::clamp(int(std::floor(left)) - 1, 0, width),
                      px1 = std::clamp(int(std::ceil(right)) + 1, 0, width);
            if (px1 <= px0) continue;
            uint8_t* px = &picture_.rgb[(size_t(y) * size_t(width) + size_t(px0)) * 3];
            // Along a row the homogeneous screen point moves by the first column each pixel.
            glm::vec3 s = inverse * glm::vec3(float(px0) + 0.5f, float(y) + 0.5f, 1.0f);
            for (int x = px0; x < px1; ++x, px += 3, s += inverse[0]) {
                const float u = s.x / s.z, v = s.y / s.z;
                if (u <= -BEZEL || u >= 1 + BEZEL || v <= -float(bezelV) || v >= 1 + float(bezelV)) continue;
                if (u < 0 || u >= 1 || v < 0 || v >= 1) {
                    px[0] = px[1] = px[2] = BEZEL_GREY;
                    continue;
                }
                // Bilinear in 8-bit weights, as a lens averages the screen's pixels (edges repeated).
                const float fx = std::clamp(u * float(sw) - 0.5f, 0.0f, float(sw - 1));
                const float fy = std::clamp(v * float(sh) - 0.5f, 0.0f, float(sh - 1));
                const int x0 = std::min(int(fx), sw - 2), y0 = std::min(int(fy), sh - 2);
                const int ax = int((fx - float(x0)) * 256.0f), ay = int((fy - float(y0)) * 256.0f);
                const uint8_t* a = source + (size_t(y0) * size_t(sw) + size_t(x0)) * 3;
                const uint8_t* c = a + size_t(sw) * 3;
                for (int k = 0; k < 3; ++k) {
                    const int top = int(a[k]) * 256 + (int(a[k + 3]) - int(a[k])) * ax;
                    const int bottom = int(c[k]) * 256 + (int(c[k + 3]) - int(c[k])) * ax;
                    px[k] = uint8_t((top * 256 + (bottom - top) * ay + 32768) >> 16);
                }
            }
        }
    }

    // Sensor noise over the whole picture, read in runs that the compiler can vectorise.
    PictureRandom r(pose_.seed + ++frames_);
    size_t at = size_t(r.Next() % GRAIN_SIZE);
    uint8_t* __restrict out = picture_.rgb.data();
    for (size_t left = picture_.rgb.size(); left > 0;) {
        const size_t run = std::min(left, GRAIN_SIZE - at);
        const int8_t* __restrict grain = grain_.data() + at;
        for (size_t i = 0; i < run; ++i)
            out[i] = uint8_t(std::clamp(int(out[i]) + int(grain[i]), 0, 255));
        out += run;
        left -= run;
        at = 0;
    }
}

} // namespace platform
