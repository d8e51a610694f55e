#pragma once
// Sending a custom analytics event: one call with the event, or with the event and its parameters.
// Without an analytics service the event is dropped (logged once per process).
#include "game/services/CustomEvents.h"
#include "platform/analytics/AnalyticsService.h"

#include <string_view>

namespace engine {
class Engine;
}

namespace game {

/// Sends the event by its name. An empty name is refused (logged).
void SendAnalyticsEvent(engine::Engine& engine, std::string_view eventName,
                        const platform::AnalyticsParameters& parameters = {});

template <class Event>
requires requires(Event e) {
    EventName(e);
}
void SendAnalyticsEvent(engine::Engine& engine, Event event,
                        const platform::AnalyticsParameters& parameters = {}) {
    SendAnalyticsEvent(engine, EventName(event), parameters);
}

} // namespace game
