#pragma once
// The engine's components grouped by their exact (most derived) type, so that a look-up by type visits
// only the groups that are of that type instead of casting every component of the scene. Whether a
// group converts to a looked-up type is asked once, with a cast of one of its members, and remembered:
// every member of a group has the same type, so the answer holds for all of them and for good.
#include "engine/core/Component.h"
#include "engine/core/TypeSlot.h"

#include <memory>
#include <vector>

namespace engine {

class ComponentTypeIndex {
public:
    /// Components of one exact type, in creation order.
    using Members = std::vector<Component*>;

    /// Adds a component under its exact type, known by that type's slot (TypeSlot); components come in
    /// creation order.
    void Add(Component& component, size_t typeSlot);
    /// Drops the components for which gone is true (the engine's release of destroyed ones).
    template <class Gone> void RemoveIf(Gone&& gone);

    /// The groups whose type is, or derives from, T.
    template <class T> const std::vector<const Members*>& GroupsOf() const;

private:
    struct Group {
        Members members;
    };
    // What is known of one looked-up type: the groups that convert to it, and the groups not yet asked
    // (they were empty when last looked at, so there was nothing to cast).
    struct Matches {
        std::vector<const Members*> groups;
        std::vector<size_t> unasked;
        size_t seenGroups = 0;
    };

    template <class T> static bool Converts(const Group& group);

    std::vector<std::unique_ptr<Group>> groups_; // in order of first appearance; never removed
    std::vector<Group*> byType_;                 // by the exact type's slot
    // By the looked-up type's slot; each held apart, so an answer stays put while others are added.
    mutable std::vector<std::unique_ptr<Matches>> matches_;
};

template <class Gone> void ComponentTypeIndex::RemoveIf(Gone&& gone) {
    for (auto& group : groups_)
        std::erase_if(group->members, gone);
}

template <class T> bool ComponentTypeIndex::Converts(const Group& group) {
    return dynamic_cast<T*>(group.members.front()) != nullptr;
}

template <class T>
const std::vector<const ComponentTypeIndex::Members*>& ComponentTypeIndex::GroupsOf() const {
    std::unique_ptr<Matches>& slot = SlotEntry(matches_, TypeSlot<T>());
    if (!slot) slot = std::make_unique<Matches>();
    Matches& m = *slot;
    // Types that appeared since the last look-up, then those that had no member to ask before.
    for (; m.seenGroups < groups_.size(); ++m.seenGroups)
        m.unasked.push_back(m.seenGroups);
    std::erase_if(m.unasked, [&](size_t index) {
        const Group& group = *groups_[index];
        if (group.members.empty()) return false;
        if (Converts<T>(group)) m.groups.push_back(&group.members);
        return true;
    });
    return m.groups;
}

} // namespace engine
