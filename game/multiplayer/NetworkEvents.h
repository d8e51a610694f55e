#pragma once
// The game's events: creation in the forms each type allows, typed property access, the name
// constants and the text form. Creating takes an object from the type's pool in the layer; a refused
// creation (a server-only event on a client, an entity event without an attached entity) is logged with
// the layer's error and yields an empty object, which sends nothing.
//
//     if (auto event = ScaleScene::Create(layer)) { event.SceneSize(2); event.Send(); }
#include "engine/ui/Widgets.h"
#include "game/multiplayer/NetworkSchema.h"
#include "platform/net/NetworkEvent.h"
#include "platform/net/NetworkLayer.h"

#include <cstdint>
#include <string>

namespace game {

using platform::net::NetworkId;

class EventObject {
public:
    explicit operator bool() const { return event() != nullptr; }
    /// Hands the event to the layer; afterwards this object is empty.
    void Send();
    /// "[Type Property=value ...]", a colour as RGBA(r, g, b, a), a network id in decimal.
    std::string ToString() const;
    /// A received event was raised by the session's server (the host checks what clients claim).
    bool fromServer() const { return event() && event()->fromServer; }

protected:
    EventObject(platform::net::NetworkLayer& layer, platform::net::EventHandle handle)
        : layer_(&layer), handle_(std::move(handle)) {}
    /// A received event, read only.
    explicit EventObject(const platform::net::NetworkEvent& received) : view_(&received) {}
    const platform::net::NetworkEvent* event() const { return handle_ ? handle_.get() : view_; }
    template <class T> const T& Get(int index) const { return event()->values.GetAs<T>(index); }
    void Set(int index, platform::net::PropertyValue value) {
        if (handle_) handle_->values.Set(index, std::move(value));
    }
    engine::Color GetColor(int index) const;

    static platform::net::EventHandle Global(platform::net::NetworkLayer& layer, int type) {
        return layer.CreateGlobalEvent(type);
    }
    static platform::net::EventHandle OnEntity(platform::net::NetworkLayer& layer, int type,
                                               platform::net::NetworkEntity* entity) {
        return layer.CreateEntityEvent(type, entity);
    }

private:
    platform::net::NetworkLayer* layer_ = nullptr;
    platform::net::EventHandle handle_;
    const platform::net::NetworkEvent* view_ = nullptr;
};

constexpr const char* PlainEventName(int type) {
    switch (type) {
    case TypeNumbers::LogEvent:
        return "LogEvent";
    case TypeNumbers::LobbyCountdown:
        return "LobbyCountdown";
    case TypeNumbers::LobbyPlayerKick:
        return "LobbyPlayerKick";
    case TypeNumbers::FlashColorEvent:
        return "FlashColorEvent";
    case TypeNumbers::ActivateMultiplayerGamePanel:
        return "ActivateMultiplayerGamePanel";
    case TypeNumbers::DestroyBonusEvent:
        return "DestroyBonusEvent";
    case TypeNumbers::MultiplayerResetGame:
        return "MultiplayerResetGame";
    case TypeNumbers::SmokeBonusEvent:
        return "SmokeBonusEvent";
    default:
        return "";
    }
}

/// An event without properties.
template <int Type> class PlainEvent : public EventObject {
public:
    static constexpr int TYPE = Type;
    static constexpr const char* NAME = PlainEventName(Type);
    /// Global, to everyone, reliable and in order.
    static PlainEvent Create(platform::net::NetworkLayer& layer) { return {layer, Global(layer, TYPE)}; }
    /// On the entity, to everyone that has it, unreliable.
    static PlainEvent Create(platform::net::NetworkLayer& layer, platform::net::NetworkEntity* entity) {
        return {layer, OnEntity(layer, TYPE, entity)};
    }
    explicit PlainEvent(const platform::net::NetworkEvent& received) : EventObject(received) {}

private:
    PlainEvent(platform::net::NetworkLayer& layer, platform::net::EventHandle handle)
        : EventObject(layer, std::move(handle)) {}
};

using LogEvent = PlainEvent<TypeNumbers::LogEvent>;
using LobbyCountdown = PlainEvent<TypeNumbers::LobbyCountdown>;
using LobbyPlayerKick = PlainEvent<TypeNumbers::LobbyPlayerKick>;
using FlashColorEvent = PlainEvent<TypeNumbers::FlashColorEvent>;
using ActivateMultiplayerGamePanel = PlainEvent<TypeNumbers::ActivateMultiplayerGamePanel>;
using DestroyBonusEvent = PlainEvent<TypeNumbers::DestroyBonusEvent>;
using MultiplayerResetGame = PlainEvent<TypeNumbers::MultiplayerResetGame>;
using SmokeBonusEvent = PlainEvent<TypeNumbers::SmokeBonusEvent>;

/// Declares the type's constants, its global Create and its received-event constructor.
#define DRIBBIX_EVENT_TYPE(Type)                                                                             \
    static constexpr int TYPE = TypeNumbers::Type;                                                           \
    static constexpr const char* NAME = #Type;                                                               \
    static Type Create(platform::net::NetworkLayer& layer) {                                                 \
        return {layer, Global(layer, TYPE)};                                                                 \
    }                                                                                                        \
    explicit Type(const platform::net::NetworkEvent& received) : EventObject(received) {}                    \
                                                                                                             \
private:                                                                                                     \
    Type(platform::net::NetworkLayer& layer, platform::net::EventHandle handle)                              \
        : EventObject(layer, std::move(handle)) {}                                                           \
                                                                                                             \
public:

class ScaleScene : public EventObject {
public:
    DRIBBIX_EVENT_TYPE(ScaleScene)
    struct Property {
        static constexpr const char* SceneSize = "SceneSize";
    };
    int SceneSize() const { return Get<std::int32_t>(0); }
    void SceneSize(int size) { Set(0, std::int32_t(size)); }
};

class AnchorResolved : public EventObject {
public:
    DRIBBIX_EVENT_TYPE(AnchorResolved)
    static AnchorResolved Create(platform::net::NetworkLayer& layer, platform::net::NetworkEntity* entity) {
        return {layer, OnEntity(layer, TYPE, entity)};
    }
    struct Property {
        static constexpr const char* clientid = "clientid";
    };
    NetworkId clientid() const { return Get<NetworkId>(0); }
    void clientid(NetworkId id) { Set(0, id); }
};

class SetColor : public EventObject {
public:
    DRIBBIX_EVENT_TYPE(SetColor)
    struct Property {
        static constexpr const char* CharacterColor = "CharacterColor";
        static constexpr const char* clientid = "clientid";
    };
    engine::Color CharacterColor() const { return GetColor(0); }
    void CharacterColor(const engine::Color& c) { Set(0, platform::net::ColorValue{c.r, c.g, c.b, c.a}); }
    NetworkId clientid() const { return Get<NetworkId>(1); }
    void clientid(NetworkId id) { Set(1, id); }
};

class MultiPlayerGamePlay : public EventObject {
public:
    DRIBBIX_EVENT_TYPE(MultiPlayerGamePlay)
    struct Property {
        static constexpr const char* TimeLeft = "TimeLeft";
    };
    std::int32_t TimeLeft() const { return Get<std::int32_t>(0); }
    void TimeLeft(std::int32_t seconds) { Set(0, seconds); }
};

class ActivateComboEvent : public EventObject {
public:
    DRIBBIX_EVENT_TYPE(ActivateComboEvent)
    static ActivateComboEvent Create(platform::net::NetworkLayer& layer,
                                     platform::net::NetworkEntity* entity) {
        return {layer, OnEntity(layer, TYPE, entity)};
    }
    struct Property {
        static constexpr const char* ComboCount = "ComboCount";
    };
    int ComboCount() const { return Get<std::int32_t>(0); }
    void ComboCount(int count) { Set(0, std::int32_t(count)); }
};

/// A phone's own score at the end of a round, sent once when the time-out reaches it: scores travel as
/// replicated state, which may still be on its way, and the winners are decided from these.
class FinalScore : public EventObject {
public:
    DRIBBIX_EVENT_TYPE(FinalScore)
    struct Property {
        static constexpr const char* clientid = "clientid";
        static constexpr const char* Score = "Score";
    };
    NetworkId clientid() const { return Get<NetworkId>(0); }
    void clientid(NetworkId id) { Set(0, id); }
    std::int32_t Score() const { return Get<std::int32_t>(1); }
    void Score(std::int32_t score) { Set(1, score); }
};

#undef DRIBBIX_EVENT_TYPE

/// "RGBA(r, g, b, a)" with three decimals, the way the engine prints colours.
std::string ColorText(const engine::Color& color);

} // namespace game
