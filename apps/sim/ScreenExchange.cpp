#include "apps/sim/ScreenExchange.h"

#include <fstream>
#include <system_error>

namespace dribbix::sim {
namespace {

// The largest picture a joining phone's camera takes from the shared folder, pixels a side.
constexpr int MAX_SCREEN_SIDE = 8192;

} // namespace

bool WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
    const std::filesystem::path partial = path.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) return false;
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    return !error;
}

bool WriteScreenPicture(const std::filesystem::path& path, const engine::RgbImage& image) {
    std::string bytes = "P6\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
    bytes.append(image.rgb.begin(), image.rgb.end());
    return WriteWhole(path, bytes);
}

engine::RgbImage ReadScreenPicture(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    if (!(in >> magic >> width >> height >> maxValue) || magic != "P6" || maxValue != 255 || width <= 0 ||
        height <= 0 || width > MAX_SCREEN_SIDE || height > MAX_SCREEN_SIDE)
        return {};
    in.get(); // the one whitespace before the pixels
    engine::RgbImage image{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 3)};
    in.read(reinterpret_cast<char*>(image.rgb.data()), std::streamsize(image.rgb.size()));
    return in ? image : engine::RgbImage{};
}

} // namespace dribbix::sim
