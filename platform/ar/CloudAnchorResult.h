#pragma once
#include "platform/ar/ARIds.h"

#include <string>
#include <string_view>

namespace platform {

/// How the cloud-anchor service answered a hosting or resolving request.
enum class CloudServiceResponse {
    Success,
    ErrorNotSupportedByConfiguration, ///< the session was started without cloud anchors
    ErrorNotTracking,                 ///< the session was not tracking when the request was served
    ErrorServiceUnreachable,
    ErrorCloudIdNotFound, ///< no cloud anchor has that id
    ErrorHostingDatasetProcessingFailed,
    ErrorRequestCancelled, ///< the session ended before the answer
    ErrorInternal,
    /// The camera did not see the anchor's surroundings long enough for the service to find it.
    ErrorResolvingLocalizationNoMatch,
};

/// The enumerator's name, e.g. "ErrorCloudIdNotFound" (the game logs it).
constexpr std::string_view CloudServiceResponseName(CloudServiceResponse response) {
    switch (response) {
    case CloudServiceResponse::Success:
        return "Success";
    case CloudServiceResponse::ErrorNotSupportedByConfiguration:
        return "ErrorNotSupportedByConfiguration";
    case CloudServiceResponse::ErrorNotTracking:
        return "ErrorNotTracking";
    case CloudServiceResponse::ErrorServiceUnreachable:
        return "ErrorServiceUnreachable";
    case CloudServiceResponse::ErrorCloudIdNotFound:
        return "ErrorCloudIdNotFound";
    case CloudServiceResponse::ErrorHostingDatasetProcessingFailed:
        return "ErrorHostingDatasetProcessingFailed";
    case CloudServiceResponse::ErrorRequestCancelled:
        return "ErrorRequestCancelled";
    case CloudServiceResponse::ErrorInternal:
        return "ErrorInternal";
    case CloudServiceResponse::ErrorResolvingLocalizationNoMatch:
        return "ErrorResolvingLocalizationNoMatch";
    }
    return "Unknown";
}

/// The answer to a hosting or resolving request.
struct CloudAnchorResult {
    CloudServiceResponse response = CloudServiceResponse::ErrorInternal;
    /// On success: the hosted anchor, or the local anchor the resolve made. NO_ANCHOR otherwise.
    AnchorId anchor = NO_ANCHOR;
    /// On success: the cloud anchor's id. A failed resolve carries the id it was asked for.
    std::string cloudId;
};

} // namespace platform
