// A page starts no programs. The one the desktop stand-ins start is the link opener (xdg-open URL):
// the page opens the link in a new tab instead, without giving that tab a handle on the game's.
#include "platform/desktop/device/SpawnedProcesses.h"

#include "engine/core/Log.h"

#include <emscripten.h>

namespace platform {
namespace {

// clang-format off
EM_JS(int, OpenInNewTab, (const char* url), {
    const opened = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    // With noopener the browser returns null even when it opened the tab; a blocked pop-up throws
    // nothing either, so what can be known is only that it was asked.
    return opened === undefined ? 0 : 1;
});
// clang-format on

} // namespace

bool SpawnedProcesses::Spawn(const std::vector<std::string>& argv,
                             std::function<void(bool succeeded)> exited) {
    if (argv.size() == 2 && argv[0] == "xdg-open" && OpenInNewTab(argv[1].c_str()) != 0) {
        // The tab is the page's to open at once; its "exit" is told from the next Reap, as a program's is.
        pids_.push_back({0, std::move(exited)});
        return true;
    }
    engine::Log::Warning("Cannot start " + (argv.empty() ? std::string("a program") : argv[0]) +
                         ": a page starts no programs");
    return false;
}

void SpawnedProcesses::Reap() {
    std::vector<Spawned> done = std::move(pids_);
    pids_.clear();
    for (Spawned& s : done)
        if (s.exited) s.exited(true);
}

} // namespace platform
