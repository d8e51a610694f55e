#pragma once
#include <string_view>

namespace platform {

/// Health of the AR session as the tracking service reports it.
enum class ARSessionStatus {
    None,                      ///< no session
    Initializing,              ///< started, the camera has not found its bearings yet
    Tracking,                  ///< the camera's pose is known; planes and hit tests work
    Paused,                    ///< the session component is switched off
    LostTracking,              ///< running, but the camera's pose is unknown for now
    ErrorPermissionNotGranted, ///< the player refused the camera
    ErrorFatal,                ///< any other failure of the session
};

/// True for the error states (the session cannot go on).
constexpr bool IsError(ARSessionStatus status) {
    return status == ARSessionStatus::ErrorPermissionNotGranted || status == ARSessionStatus::ErrorFatal;
}

/// The enumerator's name, e.g. "LostTracking".
constexpr std::string_view ARSessionStatusName(ARSessionStatus status) {
    switch (status) {
    case ARSessionStatus::None:
        return "None";
    case ARSessionStatus::Initializing:
        return "Initializing";
    case ARSessionStatus::Tracking:
        return "Tracking";
    case ARSessionStatus::Paused:
        return "Paused";
    case ARSessionStatus::LostTracking:
        return "LostTracking";
    case ARSessionStatus::ErrorPermissionNotGranted:
        return "ErrorPermissionNotGranted";
    case ARSessionStatus::ErrorFatal:
        return "ErrorFatal";
    }
    return "Unknown";
}

} // namespace platform
