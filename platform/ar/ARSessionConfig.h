#pragma once

namespace platform {

/// Which surfaces the session turns into planes.
enum class PlaneFindingMode {
    Disabled,
    Horizontal,            ///< floors and table tops
    HorizontalAndVertical, ///< walls too
};

/// What a session is started with; the scene's session object keeps it, so a restarted session gets
/// the same.
struct ARSessionConfig {
    PlaneFindingMode planeFindingMode = PlaneFindingMode::Horizontal;
    /// Hosting and resolving cloud anchors is allowed.
    bool cloudAnchorsEnabled = false;

    bool operator==(const ARSessionConfig&) const = default;
};

} // namespace platform
