#pragma once
// A linear RGBA colour, each channel 0..1. Its own header so that render, UI and network code can name a
// colour without pulling in the widget model.

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color White() { return {1, 1, 1, 1}; }
    static Color Black() { return {0, 0, 0, 1}; }
    static Color Clear() { return {0, 0, 0, 0}; }
};

} // namespace engine
