/*
 * Writes the assigned picture as a PNG into the data folder and then starts a text send request on
 * the device. OnShareSimpleText starts a task that waits for the end of the frame, converts the
 * picture to RGB, writes it, logs whether the file exists and sends. A failed write does not stop
 * the request; only a missing device service does.
 */
#include "game/services/GeneralSharing.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/FrameCapture.h"
#include "game/services/MissingServiceLog.h"
#include "platform/device/Device.h"

#include <filesystem>
#include <system_error>

namespace game {
namespace {

// The file keeps colour only; a texture whose pixel count does not match its size gives an empty image,
// which the PNG writer refuses with its own message.
engine::RgbImage ToRgb(const engine::Texture* texture) {
    engine::RgbImage image;
    // The loop below reads four bytes per pixel, so the buffer must match exactly: a 2 by 2
    // texture needs 16 bytes. Widening to size_t before multiplying keeps large sizes from
    // overflowing int.
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->rgba.size() != size_t(texture->width) * size_t(texture->height) * 4)
        return image;
    image.width = texture->width;
    image.height = texture->height;
    // Three of every four bytes are kept, so 16 bytes of RGBA become 12 of RGB.
    image.rgb.reserve(texture->rgba.size() / 4 * 3);
    for (size_t i = 0; i < texture->rgba.size(); i += 4)
        image.rgb.insert(image.rgb.end(), {texture->rgba[i], texture->rgba[i + 1], texture->rgba[i + 2]});
    return image;
}

engine::Task ShareSequence(GeneralSharing& self) {
    co_await engine::EndOfFrame{};
    const std::string path = GeneralSharing::ImagePath();
    if (path.empty()) {
        engine::Log::Error("MyImage.png not written: the application has no data folder");
    } else if (engine::WritePng(ToRgb(self.MyImage.get()), path)) {
        engine::Log::Info("Picture written to " + path);
    }

    platform::SendRequest request;
    request.type = "image/*";
    request.subject = "Text Sharing ";
    request.title = "Text Sharing ";
    request.text = "Text Sharing Android Demo";

    std::error_code ec;
    // The error_code overload reports a file system failure as false instead of throwing inside
    // the task.
    const bool exists = !path.empty() && std::filesystem::exists(path, ec);
    engine::Log::Info(std::string("File exist : ") + (exists ? "True" : "False"));

    auto* device = self.engine().Service<platform::Device>();
    if (!device) {
        LogMissingServiceOnce("device", "nothing is shared");
        co_return;
    }
    device->StartSendRequest(request);
}

} // namespace

std::string GeneralSharing::ImagePath() {
    // Without this test the result would be the bare file name, a path relative to the working
    // directory.
    if (engine::Application::dataPath.empty()) return {};
    return (std::filesystem::path(engine::Application::dataPath) / FILE_NAME).string();
}

void GeneralSharing::OnShareSimpleText() {
    StartTask(ShareSequence(*this));
}

} // namespace game
