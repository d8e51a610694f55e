/*
 * Parses option values from command-line text and works out the frame rate to pace to. The two
 * parsers share ParseWhole for their numbers and fail alike, with an empty result and a message in
 * error; on success error is left untouched.
 */
#include "apps/play/PlayOptions.h"

#include <algorithm>

#include <charconv>

namespace dribbix::play {
namespace {

// A whole decimal number filling the text; no sign, no spaces.
template <class T> std::optional<T> ParseWhole(std::string_view text) {
    // from_chars itself takes a leading minus for signed types, so a first character that is no
    // digit is refused here.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too big for T sets ec, and leftover text leaves end short: "120px" gives nothing,
    // not 120.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

int PacedFrameRate(const PlayOptions& options, int targetFrameRate, bool scripted) {
    // The option wins even over a script, which otherwise turns pacing off.
    if (options.fps) return *options.fps;
    if (scripted) return 0;
    return std::max(targetFrameRate, 0);
}

std::optional<WindowSize> ParseWindowSize(std::string_view text, std::string& error) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) {
        error = "window size '" + std::string(text) + "' is not WIDTHxHEIGHT, e.g. 540x1170";
        return std::nullopt;
    }
    const auto w = ParseWhole<int>(text.substr(0, x));
    const auto h = ParseWhole<int>(text.substr(x + 1));
    if (!w || !h) {
        error = "window size '" + std::string(text) + "' is not WIDTHxHEIGHT, e.g. 540x1170";
        return std::nullopt;
    }
    for (int side : {*w, *h}) {
        if (side < WindowSize::MIN_SIDE || side > WindowSize::MAX_SIDE) {
            error = "window size '" + std::string(text) + "': each side must be " +
                    std::to_string(WindowSize::MIN_SIDE) + " to " + std::to_string(WindowSize::MAX_SIDE) +
                    " pixels";
            return std::nullopt;
        }
    }
    return WindowSize{*w, *h};
}

std::optional<ScreenshotRequest> ParseScreenshotRequest(std::string_view text, std::string& error) {
    // The first colon splits the text, so the path may hold more of them: "5:a:b.png" is frame 5
    // and path "a:b.png".
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        error = "screenshot '" + std::string(text) + "' is not FRAME:PATH, e.g. 120:menu.png";
        return std::nullopt;
    }
    const auto frame = ParseWhole<int64_t>(text.substr(0, colon));
    if (!frame || *frame < 1) {
        error = "screenshot '" + std::string(text) + "': the frame must be a whole number from 1";
        return std::nullopt;
    }
    const std::string_view path = text.substr(colon + 1);
    if (path.empty()) {
        error = "screenshot '" + std::string(text) + "' names no file";
        return std::nullopt;
    }
    return ScreenshotRequest{*frame, std::string(path)};
}

} // namespace dribbix::play
