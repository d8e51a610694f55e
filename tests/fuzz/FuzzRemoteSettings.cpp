// Any bytes as remote_settings.json: a file is either used whole or not at all, and every value read
// stays within the bounds the game relies on.
#include "platform/desktop/remote_settings/DesktopRemoteSettings.h"
#include "tests/fuzz/FuzzFolder.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteInput("remote_settings.json", data, size);
    platform::DesktopRemoteSettings settings(path);
    for (const char* key : {"AdSwitch", "VIDEO_AD_SCORE_RATIO", "LEVEL_CLASSIC", "", "a"}) {
        (void)settings.GetInt(key, 7);
        const float f = settings.GetFloat(key, 0.5f);
        fuzz::Check(std::isfinite(f) && std::fabs(f) <= 2147483648.0f);
    }
    settings.Tick(10.0);
    return 0;
}
