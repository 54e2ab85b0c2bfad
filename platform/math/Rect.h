#pragma once

#include <iosfwd>
#include "platform/math/Vector2.h"

namespace platform {

/// Axis-aligned rectangle: position (x, y) of the minimum corner and a size.
struct Rect {
    /// Minimum x (left edge).
    float x = 0.0f;
    /// Minimum y (bottom edge, y up).
    float y = 0.0f;
    /// Extent along x.
    float width = 0.0f;
    /// Extent along y.
    float height = 0.0f;

    /// The empty rectangle at the origin.
    constexpr Rect() = default;
    /// A rectangle from its minimum corner and size.
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    /// A rectangle from its minimum corner and size.
    constexpr Rect(Vector2 position_, Vector2 size_)
        : x(position_.x), y(position_.y), width(size_.x), height(size_.y) {}

    /// The rectangle spanning [xMin, xMax] x [yMin, yMax].
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    /// Left edge.
    constexpr float xMin() const { return x; }
    /// Moves the left edge; the right edge stays in place.
    constexpr void xMin(float value) {
        const float right = xMax();
        x = value;
        width = right - value;
    }
    /// Right edge.
    constexpr float xMax() const { return x + width; }
    /// Moves the right edge; the left edge stays in place.
    constexpr void xMax(float value) { width = value - x; }
    /// Bottom edge.
    constexpr float yMin() const { return y; }
    /// Moves the bottom edge; the top edge stays in place.
    constexpr void yMin(float value) {
        const float top = yMax();
        y = value;
        height = top - value;
    }
    /// Top edge.
    constexpr float yMax() const { return y + height; }
    /// Moves the top edge; the bottom edge stays in place.
    constexpr void yMax(float value) { height = value - y; }

    /// Centre point.
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Moves the rectangle so its centre is value; the size stays.
    constexpr void center(Vector2 value) {
        x = value.x - width * 0.5f;
        y = value.y - height * 0.5f;
    }
    /// (width, height).
    constexpr Vector2 size() const { return {width, height}; }
    /// Sets width and height; the minimum corner stays.
    constexpr void size(Vector2 value) {
        width = value.x;
        height = value.y;
    }
    /// Minimum corner (x, y).
    constexpr Vector2 position() const { return {x, y}; }
    /// Moves the minimum corner; the size stays.
    constexpr void position(Vector2 value) {
        x = value.x;
        y = value.y;
    }

    /// True for a point with xMin <= x < xMax and yMin <= y < yMax.
    constexpr bool Contains(Vector2 point) const {
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    /// True when the interiors of the two rectangles intersect (touching edges do not count).
    constexpr bool Overlaps(const Rect& other) const {
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() &&
               other.yMin() < yMax();
    }

    /// Exact equality of all four fields.
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

/// How test failures print it: the shortest text of each component.
void PrintTo(const Rect& r, std::ostream* os);

}  // namespace platform
