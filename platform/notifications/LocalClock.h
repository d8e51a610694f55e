#pragma once
// Local civil time (the wall clock of the phone's time zone), and the clock that reads it. Reminders are
// set by calendar date and hour in local time, so they are kept in this form, not as instants.
// Game code reaches the clock as engine.Service<platform::LocalClock>(); tests provide a fixed one.
#include <compare>

namespace platform {

/// A local calendar date and time of day.
struct LocalDateTime {
    int year = 1970;
    int month = 1; ///< 1..12
    int day = 1;   ///< 1..31
    int hour = 0;  ///< 0..23
    int minute = 0;
    int second = 0;
    auto operator<=>(const LocalDateTime&) const = default;
};

class LocalClock {
public:
    virtual ~LocalClock() = default;
    /// The current local civil time.
    virtual LocalDateTime Now() const = 0;
};

} // namespace platform
