#pragma once
// The local time of this machine, in the time zone of the TZ environment variable (else the system's).
#include "platform/notifications/LocalClock.h"

namespace platform {

class DesktopLocalClock final : public LocalClock {
public:
    LocalDateTime Now() const override;
};

} // namespace platform
