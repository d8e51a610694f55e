/*
 * Implements sending, colour reading and the text form shared by the event types.
 */
#include "game/multiplayer/NetworkEvents.h"

#include <cstdio>

namespace game {

// Sending gives the handle away, so a second call does nothing. A received event has no handle and
// cannot be sent on.
void EventObject::Send() {
    if (handle_ && layer_) layer_->Send(std::move(handle_));
    handle_.reset();
}

engine::Color EventObject::GetColor(int index) const {
    const auto& c = Get<platform::net::ColorValue>(index);
    return {c.r, c.g, c.b, c.a};
}

std::string ColorText(const engine::Color& color) {
    // A text longer than the buffer is cut, but still terminated.
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "RGBA(%.3f, %.3f, %.3f, %.3f)", color.r, color.g, color.b, color.a);
    return buffer;
}

std::string EventObject::ToString() const {
    const platform::net::NetworkEvent* e = event();
    // An empty event has no description to read and prints as empty brackets.
    if (!e || !e->desc) return "[]";
    std::string text = "[" + e->desc->name;
    for (int i = 0; i < e->values.size(); ++i) {
        text += " " + e->desc->properties[size_t(i)].name + "=";
        const platform::net::PropertyValue& v = e->values.Get(i);
        // A value of any other type leaves its name with nothing after the equals sign.
        if (auto* n = std::get_if<std::int32_t>(&v))
            text += std::to_string(*n);
        else if (auto* id = std::get_if<NetworkId>(&v))
            text += std::to_string(*id);
        else if (auto* c = std::get_if<platform::net::ColorValue>(&v))
            text += ColorText({c->r, c->g, c->b, c->a});
    }
    return text + "]";
}

} // namespace game
