#pragma once

#include <iosfwd>
#include "platform/math/Vector3.h"

namespace platform {

/// Axis-aligned box given by its centre and half-size (extents).
struct Bounds {
    /// Centre of the box.
    Vector3 center;
    /// Half the size along each axis.
    Vector3 extents;

    /// A box of zero size at the origin.
    constexpr Bounds() = default;
    /// A box from its centre and its full size.
    constexpr Bounds(const Vector3& center_, const Vector3& size_)
        : center(center_), extents(size_ * 0.5f) {}

    /// Full size (twice the extents).
    constexpr Vector3 size() const { return extents * 2.0f; }
    /// Sets the full size; the centre stays.
    constexpr void size(const Vector3& value) { extents = value * 0.5f; }
    /// Minimum corner.
    constexpr Vector3 min() const { return center - extents; }
    /// Maximum corner.
    constexpr Vector3 max() const { return center + extents; }
    /// Sets the box from its two corners.
    constexpr void SetMinMax(const Vector3& mn, const Vector3& mx) {
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }

    /// Grows the box to include point.
    constexpr void Encapsulate(const Vector3& point) {
        SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
    }
    /// Grows the box to include other.
    constexpr void Encapsulate(const Bounds& other) {
        SetMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
    }
    /// Grows the size by amount along every axis (each face moves by amount / 2).
    constexpr void Expand(float amount) {
        const float h = amount * 0.5f;
        extents += Vector3(h, h, h);
    }
    /// Grows the size by amount, axis by axis.
    constexpr void Expand(const Vector3& amount) { extents += amount * 0.5f; }

    /// True when point lies inside or on the surface.
    constexpr bool Contains(const Vector3& point) const {
        const Vector3 mn = min(), mx = max();
        return point.x >= mn.x && point.x <= mx.x && point.y >= mn.y && point.y <= mx.y &&
               point.z >= mn.z && point.z <= mx.z;
    }
    /// True when the boxes overlap or touch.
    constexpr bool Intersects(const Bounds& other) const {
        const Vector3 amn = min(), amx = max(), bmn = other.min(), bmx = other.max();
        return amn.x <= bmx.x && amx.x >= bmn.x && amn.y <= bmx.y && amx.y >= bmn.y &&
               amn.z <= bmx.z && amx.z >= bmn.z;
    }
    /// Nearest point of the box to point (point itself when inside).
    constexpr Vector3 ClosestPoint(const Vector3& point) const {
        return Vector3::Min(Vector3::Max(point, min()), max());
    }
    /// Squared distance from point to the box; 0 inside.
    constexpr float SqrDistance(const Vector3& point) const {
        return (point - ClosestPoint(point)).SqrMagnitude();
    }

    /// Approximate equality of centre and extents (Vector3 rule).
    friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
        return a.center == b.center && a.extents == b.extents;
    }
};

/// How test failures print it: the shortest text of each component.
void PrintTo(const Bounds& b, std::ostream* os);

}  // namespace platform
