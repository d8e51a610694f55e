/*
 * Draws a synthetic photograph in two stages. LobbyScreen paints the flat screen image, and
 * CameraPicture looks that image up through an inverted perspective mapping, lays it over a drawn
 * room, and then applies blur, exposure, glare and noise in that order. Both stages use
 * LOBBY_CODE_CENTRE_Y, so the code lands on the shot's centre only for a screen laid out as
 * LobbyScreen does it. Random values come from generators started with the shot's seed, which
 * makes the order of the draws part of the result.
 */
#include "tests/support/QrCameraPictures.h"

#include "platform/desktop/camera/PictureOptics.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace testsupport {
// The parameters are taken from one random sequence, so adding, removing or reordering a draw
// changes the later ones for the same seed. Braced pairs are evaluated left to right, which fixes
// x before y.
QrShot RandomQrShot(uint64_t seed) {
    platform::PictureRandom r(seed);
    QrShot shot;
    shot.screenShare = r.Range(0.25f, 0.9f);
    shot.rollDeg = r.Range(-30, 30);
    shot.tiltDeg = r.Range(0, 35);
    shot.tiltAxisDeg = r.Range(0, 180);
    shot.centre = {r.Range(0.35f, 0.65f), r.Range(0.35f, 0.65f)};
    shot.blurPx = r.Range(0, 2);
    shot.brightness = r.Range(0.45f, 1.5f);
    shot.noise = r.Range(0, 10);
    shot.glare = r.Range(0, 0.6f);
    shot.glareAt = {r.Range(0.2f, 0.8f), r.Range(0.2f, 0.8f)};
    shot.glareRadius = r.Range(0.03f, 0.15f);
    // CameraPicture starts a generator of its own from this seed, so the clutter and noise do not
    // depend on how many draws were made here.
    shot.seed = seed;
    return shot;
}

// Needs side of at least 1 and codeRgba of side × side × 4 bytes; the alpha byte is not used.
engine::RgbImage LobbyScreen(const std::vector<uint8_t>& codeRgba, int side, int width, int height) {
    engine::RgbImage screen{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 3)};
    // At 1080 pixels wide the card is 864 pixels and the code 777.6, which leaves a white margin
    // of 43.2 pixels on each side of the code.
    const float card = LOBBY_CODE_SHARE * float(width), cx = 0.5f * float(width);
    const float cy = LOBBY_CODE_CENTRE_Y * float(height), code = card * 0.9f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* px = &screen.rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            uint8_t rgb[3] = {24, uint8_t(30 + 40 * y / height), 70}; // the lobby's dark blue
            if (std::abs(dx) < card / 2 && std::abs(dy) < card / 2) rgb[0] = rgb[1] = rgb[2] = 255;
            if (std::abs(dx) < code / 2 && std::abs(dy) < code / 2) {
                // Nearest pixel of the code image, as a point-filtered sprite draws it.
                const int u = std::clamp(int((dx / code + 0.5f) * float(side)), 0, side - 1);
                // The clamp keeps the index in range should rounding at the code's edge reach
                // side. With side 100, dy = 0 gives row 50.
                const int v = std::clamp(int((dy / code + 0.5f) * float(side)), 0, side - 1);
                const uint8_t* c = &codeRgba[(size_t(v) * size_t(side) + size_t(u)) * 4];
                rgb[0] = c[0], rgb[1] = c[1], rgb[2] = c[2];
            }
            std::copy_n(rgb, 3, px);
        }
    return screen;
}

// Works backwards: it projects the screen's four corners into the picture, then asks for each
// picture pixel which screen point it sees. That leaves no holes, however the screen is turned.
engine::RgbImage CameraPicture(const engine::RgbImage& screen, const QrShot& shot, int width, int height) {
    platform::PictureRandom r(shot.seed);
    engine::RgbImage picture{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 3)};

    // The screen as a plane in front of a pinhole camera: centred on the code, leaned, then turned.
    const double aspect = double(screen.height) / double(screen.width);
    // For a 1080 × 2340 screen this is -0.08 × 2.167 = -0.173, so the code sits above the screen's
    // middle. Subtracting it below makes the code's centre the origin of both rotations.
    const double codeY = (double(LOBBY_CODE_CENTRE_Y) - 0.5) * aspect; // code centre, screen widths
    const glm::dvec3 axis(std::cos(glm::radians(double(shot.tiltAxisDeg))),
                          std::sin(glm::radians(double(shot.tiltAxisDeg))), 0);
    const glm::dmat4 lean = glm::rotate(glm::dmat4(1), glm::radians(double(shot.tiltDeg)), axis);
    const glm::dmat4 roll =
        glm::rotate(glm::dmat4(1), glm::radians(double(shot.rollDeg)), glm::dvec3(0, 0, 1));
    const double distance = 3.0; // screen widths; the focal length sets the size in the picture
    // A screen one unit wide at this distance covers focal / distance pixels. A share of 0.5 in a
    // 1080 pixel picture gives a focal length of 1620 and a width of 540.
    const double focal = distance * double(shot.screenShare) * double(width);
    std::array<glm::dvec2, 4> corners;
    const glm::dvec2 unit[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        const glm::dvec4 p(unit[i].x - 0.5, (unit[i].y - 0.5) * aspect - codeY, 0, 1);
        // The lean applies first, about an axis in the screen's own plane, and the roll then turns
        // the leaned screen. The code's centre stays at the origin, so it projects exactly onto
        // shot.centre.
        const glm::dvec4 q = roll * lean * p;
        const double z = distance + q.z;
        corners[size_t(i)] = {double(shot.centre.x) * width + focal * q.x / z,
                              double(shot.centre.y) * height + focal * q.y / z};
    }
    const glm::dmat3 toPicture = platform::SquareToQuad(corners);
    const glm::dmat3 toScreen = glm::inverse(toPicture);

    // The room: a wall gradient with a few boxes of furniture, and the phone's dark frame.
    struct Box {
        float x0, y0, x1, y1;
        uint8_t rgb[3];
    };
    std::vector<Box> boxes;
    // These draws come before the noise draws of the same generator, so another number of boxes
    // would also change the grain.
    for (int i = 0; i < 6; ++i) {
        const float x = r.Range(0, float(width)), y = r.Range(0, float(height));
        boxes.push_back({x,
                         y,
                         x + r.Range(80, 500),
                         y + r.Range(80, 700),
                         {uint8_t(r.Range(40, 220)), uint8_t(r.Range(40, 220)), uint8_t(r.Range(40, 220))}});
    }
    // v is a fraction of the height, so the bezel is divided by aspect there to be equally thick
    // on all sides: 43.2 pixels both ways on a 1080 × 2340 screen.
    const double bezel = 0.04; // of the screen's width, around it
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float rgb[3] = {150.0f + 50.0f * float(y) / float(height), 140, 120};
            // Later boxes cover earlier ones; the bezel and then the screen cover them in turn.
            for (const Box& b : boxes)
                if (float(x) >= b.x0 && float(x) < b.x1 && float(y) >= b.y0 && float(y) < b.y1)
                    for (int c = 0; c < 3; ++c)
                        rgb[c] = b.rgb[c];
            const glm::dvec3 s = toScreen * glm::dvec3(x + 0.5, y + 0.5, 1.0);
            const double u = s.x / s.z, v = s.y / s.z;
            if (u > -bezel && u < 1 + bezel && v > -bezel / aspect && v < 1 + bezel / aspect)
                rgb[0] = rgb[1] = rgb[2] = 12;
            if (u >= 0 && u < 1 && v >= 0 && v < 1) {
                // Bilinear, as a lens averages the screen's pixels.
                platform::SampleBilinear(screen, u * screen.width, v * screen.height, rgb);
            }
            uint8_t* px = &picture.rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
            for (int c = 0; c < 3; ++c)
                px[c] = uint8_t(std::clamp(rgb[c], 0.0f, 255.0f));
        }

    // Blurring the finished composition also softens the edges between screen, bezel and room. The
    // radius is rounded to whole pixels, so 0.4 leaves the picture sharp and 1.6 blurs by 2.
    platform::BoxBlur(picture, int(std::lround(shot.blurPx)));

    // Exposure, glare and sensor noise, after the optics.
    const float glareX = shot.glareAt.x * float(width), glareY = shot.glareAt.y * float(height);
    // At least one pixel, so a glare radius of zero does not divide by zero below.
    const float glareR = std::max(1.0f, shot.glareRadius * float(width));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float d2 =
                ((float(x) - glareX) * (float(x) - glareX) + (float(y) - glareY) * (float(y) - glareY)) /
                (glareR * glareR);
            // A strength of 0.6 adds 153 at the spot's centre and about 56 one radius away.
            const float glow = shot.glare * 255.0f * std::exp(-d2);
            uint8_t* px = &picture.rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
            // One draw serves the three channels, which makes the grain grey. It is added after
            // the blur, so it stays sharp from pixel to pixel.
            const float grain = shot.noise > 0 ? shot.noise * r.Gauss() : 0.0f;
            // The clamp has to come before the conversion, because a float outside the byte's
            // range has no defined result: 200 × 1.5 = 300 becomes 255.
            for (int c = 0; c < 3; ++c)
                px[c] = uint8_t(std::clamp(float(px[c]) * shot.brightness + glow + grain, 0.0f, 255.0f));
        }
    return picture;
}

} // namespace testsupport
