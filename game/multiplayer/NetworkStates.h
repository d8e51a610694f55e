/*
 * Wraps an attached entity in small typed views, one class for each state. A caller gives an
 * entity pointer to a class's Of, which compares the state's type number and returns a view or
 * nothing; the view's accessors then go through StateView's Get and Set with a fixed property
 * index. A view holds just a pointer, so copies of it reach the same live state. The indices and
 * value types must match the property order and kinds in NetworkSchema.cpp.
 */
#pragma once
// Typed access to the game's seven states on an attached entity: a getter and a setter under each
// property's name, and the name constants of the type and its properties. Only the entity's owner
// writes; a setter elsewhere is refused by the layer (logged). Setters of narrow integers clamp.
#include "engine/ui/Widgets.h"
#include "game/multiplayer/NetworkSchema.h"
#include "platform/net/NetworkEntity.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>

namespace game {

using platform::net::NetworkId;

/// The view of one entity's state; valid while the entity is attached.
class StateView {
public:
    // A const view still gives a mutable entity: const covers the view's pointer, not what it
    // points to.
    platform::net::NetworkEntity& entity() const { return *entity_; }

protected:
    // Protected, so a view is made through a derived class, whose Of has already checked the
    // state's type.
    explicit StateView(platform::net::NetworkEntity& entity) : entity_(&entity) {}
    /// The entity when it carries the state of that type number.
    static platform::net::NetworkEntity* Carrying(platform::net::NetworkEntity* entity, int typeNumber) {
        // Null is tested first, so Of accepts a null entity and returns nothing, just as it does
        // for an entity with another state.
        return entity && entity->stateDesc().typeNumber == typeNumber ? entity : nullptr;
    }
    // T has to be the type stored for that property, such as std::int32_t for an integer or
    // ColorValue for a colour. The result is a reference, so copy a value that is needed after the
    // entity detaches.
    template <class T> const T& Get(int index) const { return entity_->state().GetAs<T>(index); }
    // The typed setters all end here. It is const because it changes the entity's state and leaves
    // the view itself alone.
    void Set(int index, platform::net::PropertyValue value) const {
        entity_->SetProperty(index, std::move(value));
    }
    // Colours need their own pair because the state holds a ColorValue; the converted colour is
    // returned by value, not as a reference into the state.
    engine::Color GetColor(int index) const;
    void SetColor(int index, const engine::Color& color) const;

private:
    // Not owned, and not cleared when the entity detaches, so a stored view can be left dangling.
    // Call Of again rather than keeping a view across a detach.
    platform::net::NetworkEntity* entity_;
};

/// Declares the type's constants and its Of(entity), which is none for an entity of another state.
#define DRIBBIX_STATE_TYPE(Type)                                                                             \
    static constexpr int TYPE = TypeNumbers::Type;                                                           \
    static constexpr const char* NAME = #Type;                                                               \
    static std::optional<Type> Of(platform::net::NetworkEntity* entity) {                                    \
        if (auto* e = Carrying(entity, TYPE)) return Type(*e);                                               \
        return std::nullopt;                                                                                 \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    explicit Type(platform::net::NetworkEntity& e) : StateView(e) {}                                         \
                                                                                                             \
public:

// The cloud id has its own limit in the schema, 128 bytes instead of the 64 that other texts get.
class AnchorState : public StateView {
public:
    // The macro takes TYPE from the constant of the same name in TypeNumbers, so the class name
    // must exist there. It makes the constructor private and ends with a public section, so the
    // members below it are public and Of is the way to get a view.
    DRIBBIX_STATE_TYPE(AnchorState)
    struct Property {
        // These strings repeat the property names in the schema. Code that watches a property
        // passes one to AddCallback, so a rename has to be made in both places.
        static constexpr const char* AnchorTransform = "AnchorTransform";
        static constexpr const char* AnchorCloudid = "AnchorCloudid";
    };
    // Getter and setter share the property's name and are told apart by the argument: none reads,
    // one writes.
    const platform::net::PoseValue& AnchorTransform() const { return Get<platform::net::PoseValue>(0); }
    void AnchorTransform(const platform::net::PoseValue& pose) const { Set(0, pose); }
    const std::string& AnchorCloudid() const { return Get<std::string>(1); }
    void AnchorCloudid(const std::string& id) const { Set(1, id); }
};

// The pose's rotation is quantised on the wire while its position travels at full precision.
class BallState : public StateView {
public:
    DRIBBIX_STATE_TYPE(BallState)
    struct Property {
        static constexpr const char* BallTransform = "BallTransform";
        static constexpr const char* ComboCount = "ComboCount";
        static constexpr const char* OwnerId = "OwnerId";
    };
    const platform::net::PoseValue& BallTransform() const { return Get<platform::net::PoseValue>(0); }
    void BallTransform(const platform::net::PoseValue& pose) const { Set(0, pose); }
    int ComboCount() const { return Get<std::int32_t>(1); }
    // The schema clamps this to 0 to 255, so a count of 300 is kept as 255 and -1 as 0.
    void ComboCount(int count) const { Set(1, std::int32_t(count)); }
    NetworkId OwnerId() const { return Get<NetworkId>(2); }
    void OwnerId(NetworkId id) const { Set(2, id); }
};

// The id is a clamped 8-bit integer, so values outside 0 to 255 do not survive being set.
class BonusState : public StateView {
public:
    DRIBBIX_STATE_TYPE(BonusState)
    struct Property {
        static constexpr const char* id = "id";
    };
    int id() const { return Get<std::int32_t>(0); }
    void id(int value) const { Set(0, std::int32_t(value)); }
};

// Eight properties with indices 0 to 7 in schema order. Level and RoundsWon are clamped to 0 to
// 255, whereas Score and HighScore have no clamp; Name and Version are texts limited to 64 bytes.
class Character : public StateView {
public:
    DRIBBIX_STATE_TYPE(Character)
    struct Property {
        static constexpr const char* Name = "Name";
        static constexpr const char* Color = "Color";
        static constexpr const char* Level = "Level";
        static constexpr const char* Score = "Score";
        static constexpr const char* HighScore = "HighScore";
        static constexpr const char* IsServer = "IsServer";
        static constexpr const char* Version = "Version";
        static constexpr const char* RoundsWon = "RoundsWon";
    };
    const std::string& Name() const { return Get<std::string>(0); }
    void Name(const std::string& name) const { Set(0, name); }
    engine::Color Color() const { return GetColor(1); }
    // Inside this class SetColor means StateView's helper, not the network event of the same name.
    void Color(const engine::Color& color) const { SetColor(1, color); }
    int Level() const { return Get<std::int32_t>(2); }
    void Level(int level) const { Set(2, std::int32_t(level)); }
    std::int32_t Score() const { return Get<std::int32_t>(3); }
    void Score(std::int32_t score) const { Set(3, score); }
    std::int32_t HighScore() const { return Get<std::int32_t>(4); }
    void HighScore(std::int32_t score) const { Set(4, score); }
    bool IsServer() const { return Get<bool>(5); }
    void IsServer(bool server) const { Set(5, server); }
    const std::string& Version() const { return Get<std::string>(6); }
    void Version(const std::string& version) const { Set(6, version); }
    int RoundsWon() const { return Get<std::int32_t>(7); }
    // Clamped like Level, so a count above 255 stays at 255 instead of wrapping to 0.
    void RoundsWon(int rounds) const { Set(7, std::int32_t(rounds)); }
};

// The wind is stored as a vector, with no quantisation or clamp set in the schema.
class HoopState : public StateView {
public:
    DRIBBIX_STATE_TYPE(HoopState)
    struct Property {
        static constexpr const char* windDirection = "windDirection";
    };
    const glm::vec3& windDirection() const { return Get<glm::vec3>(0); }
    void windDirection(const glm::vec3& direction) const { Set(0, direction); }
};

// Both the position and the rotation of this pose are quantised, so another phone may read values
// slightly different from those written here.
class SelfState : public StateView {
public:
    DRIBBIX_STATE_TYPE(SelfState)
    struct Property {
        static constexpr const char* Transform = "Transform";
        static constexpr const char* isSmokeProtected = "isSmokeProtected";
    };
    const platform::net::PoseValue& Transform() const { return Get<platform::net::PoseValue>(0); }
    void Transform(const platform::net::PoseValue& pose) const { Set(0, pose); }
    bool isSmokeProtected() const { return Get<bool>(1); }
    void isSmokeProtected(bool is) const { Set(1, is); }
};

// PlayerBehaviour writes this score on the owner and watches it by property name elsewhere.
class TorvelState : public StateView {
public:
    DRIBBIX_STATE_TYPE(TorvelState)
    struct Property {
        static constexpr const char* Score = "Score";
    };
    std::int32_t Score() const { return Get<std::int32_t>(0); }
    void Score(std::int32_t score) const { Set(0, score); }
};

#undef DRIBBIX_STATE_TYPE

} // namespace game
