#pragma once
// A small number for each type, handed out on its first use: the engine keeps its per-type tables in
// vectors indexed by it, where a hash map would hash the type's name at every look-up.
#include <cstddef>
#include <type_traits>

namespace engine {
namespace detail {
size_t NextTypeSlot();
template <class T> size_t SlotOf() {
    static const size_t slot = NextTypeSlot();
    return slot;
}
} // namespace detail

/// The same number for T however it is cv-qualified, as typeid gives the same type.
template <class T> size_t TypeSlot() {
    return detail::SlotOf<std::remove_cv_t<T>>();
}

/// The entry of a per-type table for the slot, the table grown to hold it.
template <class Table> typename Table::reference SlotEntry(Table& table, size_t slot) {
    if (slot >= table.size()) table.resize(slot + 1);
    return table[slot];
}

} // namespace engine
