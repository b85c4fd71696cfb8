/*
 * Small value types for layout and drawing: points, colours and boxes, with arithmetic that
 * returns new values. Rect is built on Vec2 and keeps a corner and a size, from which its far
 * corner and centre are worked out when asked for.
 */
#pragma once
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    // Compares exactly, with no tolerance, so results of different float calculations may differ
    // by a rounding step.
    constexpr bool operator==(const Vec2&) const = default;
    constexpr Vec2 Scale(Vec2 o) const { return {x * o.x, y * o.y}; }
    float Length() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    // `t` is not clamped: from 2 to 6, 0.5 gives 4 and 1.5 gives 8.
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

// A default colour is opaque white. Channels are not clamped here, so Lerp with `t` outside 0 to 1
// can leave that range.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    /// "#RRGGBB" or "#RRGGBBAA" (the leading '#' optional); false leaves `out` as it was.
    static bool FromHex(const char* text, Color& out);
};

/// An axis-aligned box: `min` is the lower-left corner.
struct Rect {
    Vec2 min;
    Vec2 size;
    constexpr Vec2 Max() const { return min + size; }
    constexpr Vec2 Center() const { return min + size * 0.5f; }
    // All four edges count as inside; `size` is expected not to be negative.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    // Strict comparisons: boxes that only share an edge don't overlap. Boxes 10 wide at x 0 and x
    // 10 both contain x = 10, yet Overlaps is false.
    constexpr bool Overlaps(const Rect& o) const {
        return min.x < o.min.x + o.size.x && o.min.x < min.x + size.x && min.y < o.min.y + o.size.y &&
               o.min.y < min.y + size.y;
    }
};

}  // namespace engine
