#pragma once
// Game code goes on without a platform service that was not provided; the first attempt to use each one
// is logged, later ones are not.
#include <string_view>

namespace game {

/// Logs a warning that the service is missing and what is skipped, once per service and process.
void LogMissingServiceOnce(std::string_view serviceName, std::string_view skipped);

} // namespace game
