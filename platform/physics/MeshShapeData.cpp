/*
 * Filters indexed triangles and builds Bullet's tree over those that remain. The constructor
 * flattens the vertices into floats, keeps the index triples that pass the range, coordinate and
 * shape checks, and grows the local bounds from them. Bullet's vertex array points into the two
 * vectors instead of copying them, so they must not change while the shape lives.
 */
#include "platform/physics/MeshShapeData.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsLimits.h"

namespace platform {
namespace {

bool Usable(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) &&
           std::fabs(v.x) <= physics::kMaxCoordinate && std::fabs(v.y) <= physics::kMaxCoordinate &&
           std::fabs(v.z) <= physics::kMaxCoordinate;
}

// A triangle whose height is a millionth of its longest edge (or whose area vanishes) has
// no usable normal.
bool Degenerate(const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 ab = b - a, ac = c - a, bc = c - b;
    const float cross2 = Vector3::Cross(ab, ac).SqrMagnitude();
    const float edge2 = std::max({ab.SqrMagnitude(), ac.SqrMagnitude(), bc.SqrMagnitude()});
    // Cross product squared over longest edge to the fourth is (height / edge) squared, so 1e-12
    // means a ratio of 1e-6. The negated comparisons make a NaN count as degenerate.
    return !(cross2 > 1e-24f) || !(cross2 > 1e-12f * edge2 * edge2);
}

}  // namespace

MeshShapeData::MeshShapeData(std::span<const Vector3> vertices, std::span<const int32_t> indices,
                             int32_t& dropped) {
    dropped = 0;
    sourceVertices_ = vertices.size();
    sourceIndices_ = indices.size();
    const size_t triangles = indices.size() / 3;
    dropped += int32_t(indices.size() % 3 != 0 ? 1 : 0);
    // An unusable vertex keeps a zeroed slot, so indices need no remapping; no kept triangle
    // refers to it.
    points_.resize(vertices.size() * 3, 0.0f);
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (!Usable(vertices[i])) continue;
        points_[i * 3] = vertices[i].x;
        points_[i * 3 + 1] = vertices[i].y;
        points_[i * 3 + 2] = vertices[i].z;
    }
    indices_.reserve(triangles * 3);
    bool first = true;
    const auto count = int64_t(vertices.size());
    for (size_t t = 0; t < triangles; ++t) {
        const int32_t* tri = &indices[t * 3];
        bool ok = true;
        for (int k = 0; k < 3; ++k)
            ok = ok && tri[k] >= 0 && tri[k] < count && Usable(vertices[size_t(tri[k])]);
        if (ok)
            ok = !Degenerate(vertices[size_t(tri[0])], vertices[size_t(tri[1])],
                             vertices[size_t(tri[2])]);
        if (!ok) {
            ++dropped;
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            indices_.push_back(tri[k]);
            const btVector3 v = ToVertex(tri[k]);
            if (first) {
                min_ = max_ = v;
                first = false;
            } else {
                min_.setMin(v);
                max_.setMax(v);
            }
        }
    }
    // With nothing kept, Shape() stays null and the bounds stay zero.
    if (indices_.empty()) return;
    array_ = std::make_unique<btTriangleIndexVertexArray>(
        int(indices_.size() / 3), indices_.data(), int(3 * sizeof(int32_t)), int(vertices.size()),
        points_.data(), int(3 * sizeof(float)));
    // shape_ refers to array_; being declared after it, it is destroyed first.
    shape_ = std::make_unique<btBvhTriangleMeshShape>(array_.get(), true, true);
}

MeshShapeData::~MeshShapeData() = default;

btVector3 MeshShapeData::ToVertex(int32_t v) const {
    return {points_[size_t(v) * 3], points_[size_t(v) * 3 + 1], points_[size_t(v) * 3 + 2]};
}

}  // namespace platform
