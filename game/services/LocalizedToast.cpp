/*
 * Turns a localisation key into a short toast on the phone, and hands links to the system with one
 * toast beforehand and another if the link was not opened.
 */
#include "game/services/LocalizedToast.h"

#include "engine/core/Engine.h"
#include "game/services/MissingServiceLog.h"
#include "game/services/TextLocalizer.h"
#include "platform/device/Device.h"

namespace game {

void ShowLocalizedToast(engine::Engine& engine, std::string_view key) {
    auto* device = engine.Service<platform::Device>();
    if (!device) {
        LogMissingServiceOnce("device", "toasts are not shown");
        return;
    }
    device->ShowToast(LocalizedText(engine, key));
}

void OpenLinkAndTell(engine::Engine& engine, const std::string& url, std::string_view openingKey,
                     std::string_view notOpenedKey) {
    auto* device = engine.Service<platform::Device>();
    if (!device) {
        LogMissingServiceOnce("device", "store and mail links are not opened");
        return;
    }
    ShowLocalizedToast(engine, openingKey);
    // If the answer comes after this function has returned, engine and the characters behind
    // notOpenedKey must still exist; string constants do.
    device->OpenUrl(url, [&engine, notOpenedKey](bool opened) {
        if (!opened) ShowLocalizedToast(engine, notOpenedKey);
    });
}

} // namespace game
