#pragma once

#include <cstdint>

#include "platform/math/Vector3.h"

namespace platform {

class MeshShapeData;

/// Kind of a 3D collider shape.
enum class ShapeKind : uint8_t { Box, Sphere, Capsule, Mesh };

/// A collider's shape as its fields describe it, in the object's local frame before scaling.
/// The physics world compares it step by step to notice fields edited in place.
struct ShapeParams {
    ShapeKind kind = ShapeKind::Box;
    /// Centre offset in the object's local frame (box, sphere, capsule).
    Vector3 center;
    /// Full size (box).
    Vector3 size;
    /// Radius (sphere, capsule).
    float radius = 0.0f;
    /// Total height including both caps (capsule).
    float height = 0.0f;
    /// Capsule axis: 0 x, 1 y, 2 z.
    int32_t direction = 1;
    /// Built triangle data (mesh); null when the mesh has not been built or is unusable.
    const MeshShapeData* mesh = nullptr;
    /// Bumped whenever the mesh is rebuilt.
    uint32_t meshRevision = 0;

    /// Exact, field by field (no tolerance: a slowly growing shape must still be noticed).
    bool SameAs(const ShapeParams& o) const {
        return kind == o.kind && center.x == o.center.x && center.y == o.center.y &&
               center.z == o.center.z && size.x == o.size.x && size.y == o.size.y &&
               size.z == o.size.z && radius == o.radius && height == o.height &&
               direction == o.direction && mesh == o.mesh && meshRevision == o.meshRevision;
    }
};

}  // namespace platform
