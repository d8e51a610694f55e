#include "apps/play/SurfaceTextures.h"

#include "apps/play/BallLooks.h"

#include <algorithm>
#include <cmath>

namespace dribbix::play {
namespace {

constexpr float PI = 3.14159265f;

float Hash(int x, int y, int z) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(z) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFFFFu) / float(0xFFFFFF);
}

float Smooth(float t) {
    return t * t * (3 - 2 * t);
}

// Value noise; lattice coordinates wrap every period cells in x and y when period > 0, so a picture
// made of it tiles.
float Noise(glm::vec3 p, glm::ivec2 period = {0, 0}) {
    const glm::vec3 f = glm::floor(p);
    const glm::vec3 t = p - f;
    const int x = int(f.x), y = int(f.y), z = int(f.z);
    auto at = [&](int dx, int dy, int dz) {
        int cx = x + dx, cy = y + dy;
        if (period.x > 0) cx = ((cx % period.x) + period.x) % period.x;
        if (period.y > 0) cy = ((cy % period.y) + period.y) % period.y;
        return Hash(cx, cy, z + dz);
    };
    const float u = Smooth(t.x), v = Smooth(t.y), w = Smooth(t.z);
    auto lerp = [](float a, float b, float s) { return a + (b - a) * s; };
    return lerp(lerp(lerp(at(0, 0, 0), at(1, 0, 0), u), lerp(at(0, 1, 0), at(1, 1, 0), u), v),
                lerp(lerp(at(0, 0, 1), at(1, 0, 1), u), lerp(at(0, 1, 1), at(1, 1, 1), u), v), w);
}

float Fbm(glm::vec3 p, int octaves, glm::ivec2 period = {0, 0}) {
    float sum = 0, amplitude = 0.5f, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * Noise(p, period);
        total += amplitude;
        p *= 2.0f;
        period *= 2;
        amplitude *= 0.5f;
    }
    return sum / total;
}

glm::vec3 Mix(glm::vec3 a, glm::vec3 b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

float Step(float edge0, float edge1, float x) {
    return Smooth(std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f));
}

void Put(std::vector<uint8_t>& rgba, size_t at, glm::vec3 colour, float gloss) {
    rgba[at * 4 + 0] = uint8_t(std::clamp(colour.r, 0.0f, 1.0f) * 255.0f + 0.5f);
    rgba[at * 4 + 1] = uint8_t(std::clamp(colour.g, 0.0f, 1.0f) * 255.0f + 0.5f);
    rgba[at * 4 + 2] = uint8_t(std::clamp(colour.b, 0.0f, 1.0f) * 255.0f + 0.5f);
    rgba[at * 4 + 3] = uint8_t(std::clamp(gloss, 0.0f, 1.0f) * 255.0f + 0.5f);
}

struct Texel {
    glm::vec3 colour;
    float gloss;
};

// Planks 15 cm wide along x, in lengths of 60 cm whose ends are staggered from plank to plank; the
// grain runs along each plank; a dark gap between them.
Texel FloorAt(float u, float v, int size) {
    constexpr int PLANKS = 8; // across one picture of 1.2 m
    const float across = v * PLANKS;
    const int plank = int(std::floor(across)) % PLANKS;
    const float shift = Hash(plank, 3, 7);
    const float along = u * 2 + shift;
    const int piece = int(std::floor(along)) % 2;
    const float inPlank = across - std::floor(across), inPiece = along - std::floor(along);
    const float tint = 0.82f + 0.3f * Hash(plank, piece, 11);
    const float grain = Fbm({u * 6, inPlank * 1.5f, float(plank * 2 + piece)}, 2, {6, 0});
    const float lines = 0.5f + 0.5f * std::sin((inPlank * 22.0f + grain * 9.0f) * PI);
    glm::vec3 colour = Mix({0.6f, 0.42f, 0.27f}, {0.72f, 0.53f, 0.35f}, grain) * tint;
    colour *= 0.9f + 0.1f * lines;
    colour *= 0.94f + 0.12f * Noise({u * float(size) * 0.5f, v * float(size) * 0.05f, 2.0f}, {size / 2, 0});
    const float pixel = 1.0f / float(size) * PLANKS;
    const float gap = std::min({inPlank, 1 - inPlank, std::min(inPiece, 1 - inPiece) * 4});
    const float edge = Step(0.0f, 2.2f * pixel, gap);
    return {colour * (0.45f + 0.55f * edge), 0.55f * edge + 0.1f};
}

// Emulsion rolled on plaster: a fine, faint stipple.
Texel PaintAt(float u, float v, int size) {
    const float stipple = Fbm({u * 32, v * 32, 1.0f}, 2, {32, 32});
    const float fine = Noise({u * float(size) / 2, v * float(size) / 2, 4.0f}, {size / 2, size / 2});
    return {glm::vec3(0.93f + 0.05f * stipple + 0.025f * fine), 0.15f};
}

// Walnut: long rings drawn out along x, a slow change of tone.
Texel WoodAt(float u, float v, int) {
    const float warp = Fbm({u * 3, v * 3, 9.0f}, 3, {3, 3});
    const float rings = v * 18 + warp * 6;
    const float ring = std::abs(std::sin(rings * PI));
    const float pores = Noise({u * 8, v * 64, 5.0f}, {8, 64});
    glm::vec3 colour = Mix({0.3f, 0.19f, 0.12f}, {0.45f, 0.3f, 0.19f}, std::pow(ring, 0.6f));
    colour *= 0.9f + 0.2f * pores;
    return {colour, 0.7f};
}

// Seams of a basketball on the unit sphere: two great circles (through the x axis) and a curved seam
// round each end of it, all of one width so that they meet cleanly. 1 on a seam, 0 away. Distances are
// angles, taken near each line (where they matter) as a coordinate's distance over the line's slope.
float SeamAt(glm::vec3 d, float halfWidth, float pixel) {
    constexpr float CURVE = 0.72f;                    // the curved seams lie where |x| is this
    const float slope = std::sqrt(1 - CURVE * CURVE); // d|x| per radian across the curved seam
    const float great = std::min(std::abs(d.y), std::abs(d.z));
    const float curved = std::abs(std::abs(d.x) - CURVE) / slope;
    return 1 - Step(halfWidth - pixel, halfWidth + pixel, std::min(great, curved));
}

Texel SkinAt(const BallLook& look, glm::vec3 d, float pixel) {
    const glm::vec3 leather = look.leather;
    glm::vec3 colour = leather;
    float gloss = 1;
    auto latitude = [&] { return std::asin(std::clamp(d.y, -1.0f, 1.0f)); };
    auto longitude = [&] { return std::atan2(d.z, d.x); };
    switch (look.pattern) {
    case SkinPattern::Leather: {
        // Pebbles: small bumps packed over the leather, lit on their tops.
        const float bump = Step(0.35f, 0.75f, Noise(d * 70.0f));
        colour *= 0.84f + 0.18f * bump;
        gloss = 0.25f + 0.75f * bump;
        break;
    }
    case SkinPattern::Frost: {
        // Cracks where a noise crosses its middle value: thin bright lines that branch and wander.
        const float crack = 1 - Step(0.0f, 0.035f, std::abs(Noise(d * 6.0f) - 0.5f));
        const float depth = Noise(d * 3.0f + 5.0f);
        colour = Mix(leather * 0.75f, glm::vec3(0.88f, 0.96f, 1.0f), depth * 0.6f + crack * 0.8f);
        gloss = 1 - 0.5f * crack;
        break;
    }
    case SkinPattern::Blotches: {
        const float n = Fbm(d * 3.5f + 11.0f, 3);
        const float blot = Step(0.52f, 0.56f, n);
        colour = Mix(leather, glm::vec3(0.78f, 1.0f, 0.25f), blot * 0.8f);
        colour *= 0.85f + 0.2f * Noise(d * 20.0f);
        gloss = 0.6f + 0.4f * blot;
        break;
    }
    case SkinPattern::Flakes: {
        // Metal flakes in the lacquer: one cell in five of a fine grid catches the light.
        const glm::vec3 cell = glm::floor(d * 45.0f);
        const float flake = Hash(int(cell.x), int(cell.y), int(cell.z)) > 0.8f ? 1.0f : 0.0f;
        colour = Mix(leather * 0.9f, glm::vec3(0.8f, 0.7f, 1.0f), flake * 0.45f);
        gloss = 0.55f + 0.45f * flake;
        break;
    }
    case SkinPattern::Flames: {
        // Tongues of flame licking up from the lower half.
        const float lick = Fbm(d * 2.5f + glm::vec3(0, d.y * 1.5f, 0), 3);
        const float heat = Step(0.5f, 0.85f, lick + 0.05f - d.y * 0.45f);
        colour = Mix(leather, glm::vec3(1.0f, 0.55f, 0.05f), heat);
        colour = Mix(colour, glm::vec3(1.0f, 0.85f, 0.25f), Step(0.9f, 1.0f, heat) * Step(0.5f, 0.7f, lick));
        gloss = 0.7f;
        break;
    }
    case SkinPattern::Pumpkin: {
        // Ten ribs from pole to pole, the grooves darker; the stem's end darker still.
        const float rib = std::abs(std::cos(longitude() * 5.0f));
        const float groove = 1 - std::pow(rib, 0.35f);
        colour = leather * (1.0f - 0.35f * groove) * (0.9f + 0.15f * Noise(d * 9.0f));
        colour = Mix(colour, look.seam, Step(0.82f, 0.97f, d.y));
        gloss = 0.8f - 0.6f * groove;
        break;
    }
    case SkinPattern::Snow: {
        const float lumps = Fbm(d * 6.0f, 2);
        colour = Mix(look.seam, leather, 0.55f + 0.5f * lumps);
        gloss = Hash(int(std::floor(d.x * 90)), int(std::floor(d.y * 90)), int(std::floor(d.z * 90))) > 0.93f
                    ? 1.0f
                    : 0.15f;
        break;
    }
    case SkinPattern::Pinecone: {
        // Scales in two crossing spirals, each lit at its tip and shadowed at its base.
        const float across = longitude() * 8.0f / PI, up = latitude() * 5.0f;
        const float a = across + up, b = across - up;
        const float fa = a - std::floor(a), fb = b - std::floor(b);
        const float tip = std::min({fa, fb, 1 - fa, 1 - fb});
        const float lift = Step(0.0f, 0.35f, tip);
        colour = Mix(look.seam, leather * 1.25f, lift) *
                 (0.9f + 0.15f * Hash(int(std::floor(a)), int(std::floor(b)), 2));
        gloss = 0.3f + 0.5f * lift;
        break;
    }
    case SkinPattern::Coconut: {
        // Coarse fibres running pole to pole, and its three eyes at one end.
        // Around the pole the lattice wraps, so the fibres close up without a seam.
        const float around = (longitude() / (2 * PI) + 0.5f) * 14.0f;
        const float fibre = Fbm({around, latitude() * 2.0f, 3.0f}, 3, {14, 0});
        colour = leather * (0.6f + 0.7f * fibre);
        for (int eye = 0; eye < 3; ++eye) {
            const float turn = float(eye) * 2.0f * PI / 3.0f;
            const glm::vec3 at =
                glm::normalize(glm::vec3(0.22f * std::cos(turn), -1.0f, 0.22f * std::sin(turn)));
            colour = Mix(colour, look.seam, 1 - Step(0.05f, 0.07f, glm::distance(d, at)));
        }
        gloss = 0.2f + 0.3f * fibre;
        break;
    }
    }
    if (look.seams) {
        constexpr float HALF_WIDTH = 0.02f; // radians
        const float seam = SeamAt(d, HALF_WIDTH, pixel);
        // The leather dips into each seam: a soft darker band either side of the line.
        const float groove = SeamAt(d, HALF_WIDTH * 2, pixel * 4);
        colour *= 1.0f - 0.25f * groove;
        colour = Mix(colour, look.seam, seam);
        gloss *= 1 - 0.8f * groove;
    }
    return {colour, gloss};
}

} // namespace

float TileMetres(RoomSurface surface) {
    switch (surface) {
    case RoomSurface::Floor:
        return 1.2f;
    case RoomSurface::Paint:
        return 0.8f;
    default:
        return 1.0f;
    }
}

SurfacePicture MakeRoomSurface(RoomSurface surface, int size) {
    SurfacePicture picture{size, size, std::vector<uint8_t>(size_t(size) * size_t(size) * 4)};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) / float(size), v = (float(y) + 0.5f) / float(size);
            const Texel t = surface == RoomSurface::Floor   ? FloorAt(u, v, size)
                            : surface == RoomSurface::Paint ? PaintAt(u, v, size)
                                                            : WoodAt(u, v, size);
            Put(picture.rgba, size_t(y) * size_t(size) + size_t(x), t.colour, t.gloss);
        }
    return picture;
}

glm::vec3 CubeDirection(int face, int column, int row, int side) {
    const float s = 2.0f * (float(column) + 0.5f) / float(side) - 1.0f;
    const float t = 2.0f * (float(row) + 0.5f) / float(side) - 1.0f;
    glm::vec3 d;
    switch (face) {
    case 0:
        d = {1, -t, -s};
        break;
    case 1:
        d = {-1, -t, s};
        break;
    case 2:
        d = {s, 1, t};
        break;
    case 3:
        d = {s, -1, -t};
        break;
    case 4:
        d = {s, -t, 1};
        break;
    default:
        d = {-s, -t, -1};
        break;
    }
    return glm::normalize(d);
}

SkinPicture MakeSkin(const BallLook& look, int side) {
    SkinPicture skin;
    skin.side = side;
    // A texel spans about this many radians at a face's centre; seams are smoothed over it.
    const float pixel = 2.0f / float(side);
    for (int face = 0; face < 6; ++face) {
        std::vector<uint8_t>& rgba = skin.faces[size_t(face)];
        rgba.resize(size_t(side) * size_t(side) * 4);
        for (int row = 0; row < side; ++row)
            for (int column = 0; column < side; ++column) {
                const Texel t = SkinAt(look, CubeDirection(face, column, row, side), pixel);
                Put(rgba, size_t(row) * size_t(side) + size_t(column), t.colour, t.gloss);
            }
    }
    return skin;
}

} // namespace dribbix::play
