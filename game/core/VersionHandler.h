#pragma once
// Per-version migration of stored progress. Creating one runs the version check: when the running
// version differs from the recorded one, the steps that apply run and the running version is
// recorded. Versions are ordered as text, character by character ("1.10.0" before "1.2.0").
#include <string>

namespace game {

class VersionHandler {
public:
    /// Runs the version check.
    VersionHandler();

    /// The running application's version text.
    std::string appVersion;
    /// The version text recorded at the last start; "0" before the first check.
    std::string lastRegisteredVersion;

    /// Runs every migration step between lastRegisteredVersion and appVersion. False when a step
    /// could not be written; the version is then not recorded, so the steps run again next start.
    bool ApplyVersions();
    /// Locks the senior and torvel levels of every theme again and clears their stars, all in one
    /// transaction. False (logged) when nothing was written.
    bool Execute_1_2_0();
};

} // namespace game
