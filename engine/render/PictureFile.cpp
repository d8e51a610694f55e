/*
 * Turns encoded picture bytes into 8-bit RGB or RGBA pixels, using libpng for PNG and a small
 * parser for binary PPM. ReadPictureFile loads a file whole, picks the decoder by its first bytes
 * and puts the path before the decoder's reason; DecodePngRgba starts from bytes in memory and
 * shares DecodePng with it. Both decoders check the sides before they allocate pixels. A failure
 * is an empty optional with error set, and nothing is kept between calls.
 */
#include "engine/render/PictureFile.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <png.h>
#include <string_view>

namespace engine {
namespace {

constexpr std::string_view PNG_SIGNATURE{"\x89PNG\r\n\x1a\n", 8};
constexpr int PPM_MAX_VALUE = 65535;

// Takes long long so that libpng's unsigned sides and the parsed PPM numbers are compared without
// narrowing.
bool SideAllowed(long long side) {
    return side >= 1 && side <= MAX_PICTURE_SIDE;
}

// Decodes into pixels of the format given, bytesPerPixel each.
std::optional<std::vector<uint8_t>> DecodePng(std::string_view bytes, png_uint_32 format, int& width,
                                              int& height, std::string& error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        error = std::string("not a readable PNG (") + png.message + ")";
        return std::nullopt;
    }
    // Only the header has been read here. libpng holds its read state until the read finishes or
    // png_image_free is called, so this early return must free it.
    if (!SideAllowed(png.width) || !SideAllowed(png.height)) {
        png_image_free(&png);
        error = "the picture is larger than " + std::to_string(MAX_PICTURE_SIDE) + " pixels on a side";
        return std::nullopt;
    }
    // PNG_IMAGE_SIZE depends on the format, so it is set before the buffer is sized.
    png.format = format;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    // Stride 0 means tightly packed rows, top row first. With no background given, a transparent
    // PNG read as RGB is blended onto the buffer, which the vector has zeroed, so onto black.
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        error = std::string("the PNG is broken (") + png.message + ")";
        png_image_free(&png);
        return std::nullopt;
    }
    width = int(png.width);
    height = int(png.height);
    return pixels;
}

std::optional<RgbImage> ReadPng(const std::string& bytes, std::string& error) {
    RgbImage image;
    auto pixels = DecodePng(bytes, PNG_FORMAT_RGB, image.width, image.height, error);
    if (!pixels) return std::nullopt;
    image.rgb = std::move(*pixels);
    return image;
}

// The next header number of a PPM, after blanks and # comments; -1 when there is none.
long long PpmNumber(const std::string& bytes, size_t& at) {
    while (at < bytes.size()) {
        if (bytes[at] == '#') {
            while (at < bytes.size() && bytes[at] != '\n')
                ++at;
        } else if (std::isspace(static_cast<unsigned char>(bytes[at]))) {
            ++at;
        } else {
            break;
        }
    }
    long long value = 0;
    size_t digits = 0;
    // Nine digits at most keep value within 999999999; further digits stay unread at the position.
    while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at])) && digits < 9) {
        value = value * 10 + (bytes[at++] - '0');
        ++digits;
    }
    return digits == 0 ? -1 : value;
}

std::optional<RgbImage> ReadPpm(const std::string& bytes, std::string& error) {
    // Skips the "P6" that the caller has matched. The three numbers are then read in declaration
    // order, each call moving the position on.
    size_t at = 2;
    const long long width = PpmNumber(bytes, at), height = PpmNumber(bytes, at),
                    maxValue = PpmNumber(bytes, at);
    // Exactly one blank ends the header; the pixels follow.
    if (width < 0 || height < 0 || maxValue < 0 || at >= bytes.size() ||
        !std::isspace(static_cast<unsigned char>(bytes[at]))) {
        error = "the PPM header is broken";
        return std::nullopt;
    }
    // Skips a single blank only, since the first pixel byte may itself have the value of a blank.
    ++at;
    if (!SideAllowed(width) || !SideAllowed(height)) {
        error = "the PPM's size " + std::to_string(width) + "x" + std::to_string(height) + " is not 1 to " +
                std::to_string(MAX_PICTURE_SIDE) + " pixels on a side";
        return std::nullopt;
    }
    if (maxValue < 1 || maxValue > PPM_MAX_VALUE) {
        error = "the PPM's largest value " + std::to_string(maxValue) + " is not 1 to 65535";
        return std::nullopt;
    }
    const size_t bytesPerValue = maxValue > 255 ? 2 : 1;
    const size_t values = size_t(width) * size_t(height) * 3;
    // The position is at most the file's size here, so the subtraction cannot wrap. Bytes after
    // the last pixel are ignored.
    if (bytes.size() - at < values * bytesPerValue) {
        error = "the PPM is cut off: its pixels end early";
        return std::nullopt;
    }
    RgbImage image{int(width), int(height), std::vector<uint8_t>(values)};
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data() + at);
    for (size_t i = 0; i < values; ++i) {
        // Two-byte values come high byte first. With a largest value of 1023, bytes 2 and 0 give
        // 512, and 512 * 255 / 1023 is stored as 127; a value above the largest is clamped and
        // becomes 255.
        const unsigned v = bytesPerValue == 2 ? unsigned(data[2 * i]) << 8 | data[2 * i + 1] : data[i];
        image.rgb[i] = uint8_t(std::min<unsigned>(v, unsigned(maxValue)) * 255u / unsigned(maxValue));
    }
    return image;
}

} // namespace

std::optional<RgbaImage> DecodePngRgba(std::string_view bytes, std::string& error) {
    RgbaImage image;
    auto pixels = DecodePng(bytes, PNG_FORMAT_RGBA, image.width, image.height, error);
    if (!pixels) return std::nullopt;
    image.rgba = std::move(*pixels);
    return image;
}

std::optional<RgbImage> ReadPictureFile(const std::string& path, std::string& error) {
    std::error_code ec;
    // Checked before opening, because opening a FIFO could block. A missing file passes on to the
    // open below, which supplies the system's reason.
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        error = "the picture " + path + " is not a file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the picture " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // The largest acceptable PNG or 16-bit PPM is well below this; a bigger file is not read at all.
    constexpr std::streamoff MAX_BYTES = std::streamoff(MAX_PICTURE_SIDE) * MAX_PICTURE_SIDE * 6 + 1024;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // A failed tellg gives -1 and is refused here too. At 4096 a side, two-byte PPM pixels take
    // 100663296 bytes, leaving 1024 for the header.
    if (size < 0 || size > MAX_BYTES) {
        error = "the picture " + path + " is too large a file";
        return std::nullopt;
    }
    in.seekg(0);
    std::string bytes(size_t(size), '\0');
    if (!in.read(bytes.data(), size)) {
        error = "cannot read the picture " + path;
        return std::nullopt;
    }
    std::optional<RgbImage> image;
    std::string reason;
    // compare stops at the end of a shorter file, so an empty or tiny one simply matches neither
    // format.
    if (bytes.compare(0, PNG_SIGNATURE.size(), PNG_SIGNATURE) == 0)
        image = ReadPng(bytes, reason);
    else if (bytes.compare(0, 2, "P6") == 0)
        image = ReadPpm(bytes, reason);
    else
        reason = "not a PNG or binary PPM (P6) picture";
    if (!image) error = "the picture " + path + ": " + reason;
    return image;
}

} // namespace engine
