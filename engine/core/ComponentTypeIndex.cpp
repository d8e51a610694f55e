#include "engine/core/ComponentTypeIndex.h"

#include <atomic>

namespace engine {

namespace detail {
size_t NextTypeSlot() {
    // Engines may run on several threads (tests, bots); the numbers are shared by all of them.
    static std::atomic<size_t> next{0};
    return next++;
}
} // namespace detail

void ComponentTypeIndex::Add(Component& component, size_t typeSlot) {
    Group*& group = SlotEntry(byType_, typeSlot);
    if (!group) group = groups_.emplace_back(std::make_unique<Group>()).get();
    group->members.push_back(&component);
}

} // namespace engine
