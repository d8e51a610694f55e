/*
 * Passes a headless run's screen picture and small files between processes through a folder, and
 * gives the run a relay address. Both picture functions agree on one layout, a short text header
 * followed by raw RGB bytes, and writing goes through WriteWhole. RunRelay::Open decides whether a
 * relay is served here, and ServeOrWait follows that choice.
 */
#include "apps/sim/ScreenExchange.h"

#include "platform/desktop/net/RelayServer.h"

#include <chrono>
#include <fstream>
#include <system_error>
#include <thread>

namespace dribbix::sim {
namespace {

// The largest picture a joining phone's camera takes from the shared folder, pixels a side.
constexpr int MAX_SCREEN_SIDE = 8192;

} // namespace

bool WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
    const std::filesystem::path partial = path.string() + ".partial";
    {
        // This block closes the stream, flushing its buffer, before the rename puts the file under
        // its final name.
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
    // The sides are checked before they size the buffer, which caps it at 8192 * 8192 * 3 =
    // 201,326,592 bytes.
    if (!(in >> magic >> width >> height >> maxValue) || magic != "P6" || maxValue != 255 || width <= 0 ||
        height <= 0 || width > MAX_SCREEN_SIDE || height > MAX_SCREEN_SIDE)
        return {};
    in.get(); // the one whitespace before the pixels
    engine::RgbImage image{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 3)};
    in.read(reinterpret_cast<char*>(image.rgb.data()), std::streamsize(image.rgb.size()));
    // A file with too few pixel bytes sets the stream's fail bit, so it gives an empty image, not
    // a partly filled one.
    return in ? image : engine::RgbImage{};
}

bool MakeExchangeFolder(const std::filesystem::path& folder, std::string& error) {
    std::error_code code;
    std::filesystem::remove_all(folder, code);
    std::filesystem::create_directories(folder, code);
    if (code) error = "cannot make " + folder.string() + ": " + code.message();
    return !code;
}

// Defaulted here because unique_ptr needs the complete RelayServer to destroy it, and the header
// only declares that class.
RunRelay::RunRelay() = default;
RunRelay::RunRelay(RunRelay&&) noexcept = default;
RunRelay::~RunRelay() = default;

RunRelay RunRelay::Open(const std::string& named, std::string& error) {
    RunRelay relay;
    if (!named.empty()) {
        relay.address = named;
        return relay;
    }
    platform::net::RelaySettings settings;
    // Port 0 lets the system pick a free port, so the address is read back from the opened server.
    settings.listen.port = 0;
    std::string why;
    relay.own = platform::net::RelayServer::Open(settings, why);
    if (relay.own)
        relay.address = relay.own->address().Text();
    else
        error = "no relay: " + why;
    return relay;
}

void RunRelay::ServeOrWait(int milliseconds) {
    // Without an own relay the sleep keeps a caller's loop from spinning.
    if (own)
        own->Serve(milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace dribbix::sim
