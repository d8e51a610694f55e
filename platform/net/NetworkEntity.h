#pragma once
// A networked scene object as game code sees it on one phone: its identity, its owner, its state and the
// scene object it is bound to. Only the owner (the phone that created it) writes the state.
#include "platform/net/NetSchema.h"
#include "platform/net/PropertyValue.h"
#include "platform/net/StateValues.h"

#include <functional>
#include <string_view>

namespace engine {
class GameObject;
}

namespace platform::net {

class NetworkEntity {
public:
    virtual ~NetworkEntity() = default;

    virtual NetworkId networkId() const = 0;
    virtual TemplateId templateId() const = 0;
    /// This phone created the entity and writes its state.
    virtual bool IsOwner() const = 0;
    /// Still part of the session on this phone.
    virtual bool IsAttached() const = 0;
    /// This phone's copy of the entity's scene object; null once it was destroyed.
    virtual engine::GameObject* gameObject() const = 0;

    virtual const StateDesc& stateDesc() const = 0;
    virtual const StateValues& state() const = 0;
    /// Writes a property. On a phone that does not own the entity the write is refused (logged once per
    /// entity) and false is returned; otherwise true when the value changed.
    virtual bool SetProperty(int index, PropertyValue value) = 0;

    /// Runs the callback after every step that changed the property (named as in the schema). False
    /// (logged) for a name the state does not have.
    virtual bool AddCallback(std::string_view property, std::function<void()> callback) = 0;
    /// Binds a transform property to a scene object: the owner publishes the object's local pose every
    /// tick; the other phones apply what arrives with the property's smoothing.
    virtual bool BindTransform(std::string_view property, engine::GameObject& object) = 0;
};

} // namespace platform::net
