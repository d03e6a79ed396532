/*
 * A small value type usable in constant expressions; channels are stored as given, and two colours
 * compare equal only when all four floats do.
 */
#pragma once
// An RGBA colour, each channel a float from 0 to 1.

struct Colour {
    // A default-constructed colour is therefore opaque white, not clear().
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Colour() = default;
    constexpr Colour(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Colour white() { return {1, 1, 1, 1}; }
    static constexpr Colour black() { return {0, 0, 0, 1}; }
    static constexpr Colour red() { return {1, 0, 0, 1}; }
    static constexpr Colour green() { return {0, 1, 0, 1}; }
    // Black with zero alpha, so it differs from black() only in alpha.
    static constexpr Colour clear() { return {0, 0, 0, 0}; }
    bool operator==(const Colour&) const = default;
};
