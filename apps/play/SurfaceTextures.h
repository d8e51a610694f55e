#pragma once
// The room's and the balls' surfaces, painted by the program at start-up: wood planks, painted plaster
// and a table's grain as tiling pictures, and each ball kind's skin as a cube map (leather with pebbles
// and seams that meet, frost, blotches, flames, a pumpkin's ribs, a pinecone's scales...). RGB is the
// colour, alpha the gloss. Plain pixels, no GL: the browser build uploads the same.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace dribbix::play {

struct BallLook;

struct SurfacePicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

/// Six square faces in GL's order (+x, -x, +y, -y, +z, -z), each row by row from the top.
struct SkinPicture {
    int side = 0;
    std::array<std::vector<uint8_t>, 6> faces;
};

enum class RoomSurface { Floor, Paint, Wood, Count };

/// How many metres one picture of the surface covers; it tiles seamlessly.
float TileMetres(RoomSurface surface);
SurfacePicture MakeRoomSurface(RoomSurface surface, int size);
SkinPicture MakeSkin(const BallLook& look, int side);

/// The unit direction a cube map's texel (column, row) of a face looks along.
glm::vec3 CubeDirection(int face, int column, int row, int side);

} // namespace dribbix::play
