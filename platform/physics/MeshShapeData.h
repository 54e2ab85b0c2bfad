#pragma once

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"

namespace platform {

/// The checked triangles of a MeshCollider and Bullet's tree over them. Immutable once built.
class MeshShapeData {
public:
    /// Keeps the usable triangles of `vertices`/`indices`; `dropped` counts the others.
    MeshShapeData(std::span<const Vector3> vertices, std::span<const int32_t> indices,
                  int32_t& dropped);
    ~MeshShapeData();
    MeshShapeData(const MeshShapeData&) = delete;
    MeshShapeData& operator=(const MeshShapeData&) = delete;

    /// True when built from inputs of these sizes.
    bool BuiltFrom(size_t vertexCount, size_t indexCount) const {
        return vertexCount == sourceVertices_ && indexCount == sourceIndices_;
    }
    /// Triangles kept.
    int32_t TriangleCount() const { return int32_t(indices_.size() / 3); }
    /// Bullet's tree shape (unscaled, local frame); null when no triangle is usable.
    btBvhTriangleMeshShape* Shape() const { return shape_.get(); }
    /// Local bounds of the kept vertices.
    const btVector3& LocalMin() const { return min_; }
    const btVector3& LocalMax() const { return max_; }
    /// Vertex `i` of triangle `t` (local frame).
    btVector3 Vertex(int32_t t, int32_t i) const { return ToVertex(indices_[size_t(t * 3 + i)]); }

private:
    btVector3 ToVertex(int32_t v) const;

    size_t sourceVertices_ = 0;
    size_t sourceIndices_ = 0;
    std::vector<float> points_;
    std::vector<int32_t> indices_;
    btVector3 min_{0, 0, 0};
    btVector3 max_{0, 0, 0};
    std::unique_ptr<btTriangleIndexVertexArray> array_;
    std::unique_ptr<btBvhTriangleMeshShape> shape_;
};

}  // namespace platform
