#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/physics/Collider.h"

namespace platform {

class MeshShapeData;

/// A static triangle mesh (track surfaces), set in code: `vertices` in the object's local
/// frame and `indices`, three per triangle. Rays hit both faces of a triangle, with the
/// normal facing the ray's origin. The triangles are checked and built into a tree when the
/// collider is turned on and by SetMesh/Rebuild; degenerate triangles, non-finite or
/// out-of-range vertices and bad indices are left out with one logged error. A mesh on a
/// moving body is moved with it but never simulated as part of it.
class MeshCollider : public Collider {
    PLATFORM_OBJECT(MeshCollider, Collider)

    MeshCollider();
    ~MeshCollider() override;

    /// Vertices in the object's local frame, before its scale.
    std::vector<Vector3> vertices;
    /// Three vertex indices per triangle.
    std::vector<int32_t> indices;

    /// Replaces the mesh and rebuilds it at once.
    void SetMesh(std::span<const Vector3> newVertices, std::span<const int32_t> newIndices);
    /// Rebuilds from `vertices` and `indices` after they were edited in place (turning the
    /// collider on rebuilds by itself when their sizes changed).
    void Rebuild();
    /// Triangles kept by the last build.
    int32_t TriangleCount() const;

    ShapeParams Params() const override;

protected:
    void OnEnable() override;

private:
    std::unique_ptr<MeshShapeData> BuildChecked() const;

    std::unique_ptr<MeshShapeData> mesh_;
    uint32_t revision_ = 0;
};

}  // namespace platform
