#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

/// Triangle geometry: positions, normals, texture coordinates and indices (three per
/// triangle, clockwise seen from the front in this left-handed world). From data, a mesh
/// names a primitive and its size; code may fill the arrays itself (MeshBuilder).
class Mesh final : public Asset {
    PLATFORM_OBJECT(Mesh, Asset)

    enum class PRIMITIVE : int32_t { NONE = 0, BOX, SPHERE, CAPSULE, CYLINDER, PLANE, QUAD };

    /// Built by OnLoaded() / Rebuild() when not NONE.
    PRIMITIVE primitive = PRIMITIVE::NONE;
    /// Box: edge lengths. Sphere: x diameter. Capsule, cylinder: x diameter, y height.
    /// Plane (xz) and quad (xy): x and z (or y) extents.
    Vector3 size = Vector3::One();
    /// Segments around (sphere, capsule, cylinder) or per side (plane); 3..128.
    int segments = 16;

    /// Vertex positions in local space.
    std::vector<Vector3> vertices;
    /// One unit normal per vertex.
    std::vector<Vector3> normals;
    /// One texture coordinate per vertex.
    std::vector<Vector2> uv;
    /// Triangle list into the vertex arrays.
    std::vector<uint32_t> indices;

    /// An empty mesh.
    Mesh() = default;

    /// Rebuilds the arrays from primitive/size/segments (NONE: leaves them as they are).
    void Rebuild();
    /// Call after changing the arrays: recomputes the bounds and bumps Version(). Arrays of
    /// mismatched lengths or indices past the end log an error and empty the mesh.
    bool Apply();
    /// Local-space box around every vertex.
    const Bounds& LocalBounds() const { return bounds_; }
    /// Bumped by Apply() (GPU copies compare it).
    uint32_t Version() const { return version_; }
    /// Number of triangles.
    size_t TriangleCount() const { return indices.size() / 3; }

    /// Builds the primitive, or checks the arrays given by data.
    void OnLoaded() override;

private:
    Bounds bounds_;
    uint32_t version_ = 1;
};

}  // namespace platform
