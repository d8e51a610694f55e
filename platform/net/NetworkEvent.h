#pragma once
// One event object: its type, its property values, and (for entity events) the entity it is raised on.
// Event objects come from their type's pool in the layer and go back there after sending or handling.
#include "platform/net/NetSchema.h"
#include "platform/net/StateValues.h"

#include <cstdint>
#include <memory>

namespace platform::net {

enum class EventForm : std::uint8_t { Global, Entity };

struct NetworkEvent {
    const EventDesc* desc = nullptr;
    StateValues values;
    EventForm form = EventForm::Global;
    /// The entity of an entity event; 0 for a global one.
    NetworkId entity = 0;
    /// Whether the phone that raised it is the session's server.
    bool fromServer = false;
};

/// Hands an event object back to its pool when dropped.
struct EventRecycler {
    void* pool = nullptr;
    void (*recycle)(void* pool, NetworkEvent* event) = nullptr;
    void operator()(NetworkEvent* event) const {
        if (recycle)
            recycle(pool, event);
        else
            delete event;
    }
};
using EventHandle = std::unique_ptr<NetworkEvent, EventRecycler>;

} // namespace platform::net
