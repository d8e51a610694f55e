#pragma once
// std::bit_cast for the standard libraries that lack it (emscripten's libc++, which the browser build
// uses): the bits of one trivially copyable value read as another type of the same size.
#include <cstring>
#include <type_traits>

namespace engine {

template <class To, class From> To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From), "BitCast needs types of one size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

} // namespace engine
