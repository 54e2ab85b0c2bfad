#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/BulletMath.h"
#include "platform/physics/WorldShape.h"

namespace platform {
class Collider;
struct OverlapShape;
}  // namespace platform

namespace platform::physics {

struct ColliderBackend;

/// The query path's own broadphase: one bounding-volume tree per layer over the exact bounds
/// of the colliders on it, kept in flat arrays so a query touches little memory and visits
/// only the layers of its mask. Tree nodes are four wide, their children's bounds side by
/// side, so one node costs a handful of vector compares: a crowd's many short queries spend
/// their time there. The trees are refit lazily before the first query after colliders moved
/// and rebuilt now and then; colliders added (or moved to another layer) since the last
/// build, and very large ones (floors, track meshes), are tested one by one.
/// Nothing here allocates once the arrays have grown to the world's size.
class QueryIndex {
public:
    struct RayResult {
        ColliderBackend* collider = nullptr;
        btScalar t = 0;
        btVector3 normal{0, 0, 0};
    };
    QueryIndex();

    /// Adds the collider or refreshes its shape, layer and trigger flag.
    void Put(ColliderBackend& c);
    /// Takes the collider out (no-op when it is not in).
    void Remove(ColliderBackend& c);

    /// Nearest hit of origin + t * dir (unit dir), 0 < t <= maxT, on the layers of `mask`.
    bool Ray(const btVector3& origin, const btVector3& dir, btScalar maxT, int32_t mask,
             bool hitTriggers, RayResult& out);
    /// Colliders on the layers of `mask` touching the sphere, once each, written to `out` up
    /// to `capacity` (Size() always suffices); returns how many were written.
    size_t Sphere(const btVector3& center, btScalar radius, int32_t mask, bool hitTriggers,
                  Collider** out, size_t capacity);

    /// Number of colliders in the index.
    size_t Size() const { return live_; }

    /// What Sphere tests the collider against; false when it is not in.
    bool Shape(const ColliderBackend& c, OverlapShape& out) const;
    /// Asks the memory for what Shape reads.
    void PrefetchShape(const ColliderBackend& c) const;
    /// Sphere's test of one collider (bounds, then shape), its layer and trigger flag aside.
    bool Touches(const ColliderBackend& c, const btVector3& center, btScalar radius) const;
    /// Advances whenever a query could answer differently (see Physics::QueryStamp).
    uint64_t Stamp() const { return stamp_; }
    /// Something the queries depend on changed outside the index.
    void Bump() { ++stamp_; }

private:
    // What a candidate reads, in one cache line: bounds, what filters it, and spheres and
    // capsules as a segment and a radius (tested in place; other shapes go to the shape
    // tests).
    struct alignas(64) Box {
        float min[3];
        int32_t layerBit;
        float max[3];
        uint32_t flags;
        float a[3];
        float radius;
        float b[3];
        int32_t round;
    };
    using Lanes = float __attribute__((vector_size(16)));
    // Four children: their bounds lane by lane (an empty lane has min above max), and for
    // each either a node or a leaf, in two cache lines.
    struct alignas(64) Node {
        Lanes min[3];
        Lanes max[3];
        int32_t child[4];  // >= 0: a node; < 0: a leaf of order_[~child, ~child + count)
        int32_t count[4];
    };
    struct Root {
        int32_t layerBit;
        int32_t node;
    };
    enum : uint32_t { kAlive = 1, kTrigger = 2, kLoose = 4 };

    void Prepare();
    void Build();
    int32_t BuildNode(int32_t begin, int32_t end, int depth);
    void Refit();
    void RefitNodes(size_t first, size_t last);
    void MakeLoose(int32_t slot);
    bool TouchesShape(int32_t slot, const btVector3& center, btScalar radius) const;

    std::vector<Box> boxes_;
    std::vector<WorldShape> shapes_;
    std::vector<ColliderBackend*> owners_;
    std::vector<Collider*> users_;
    std::vector<int32_t> free_;         // slots no longer named by any tree
    std::vector<int32_t> pendingFree_;  // removed since the build; a tree may still name them
    std::vector<int32_t> loose_;        // tested one by one
    std::vector<int32_t> order_;        // tree leaves' entries, grouped by layer
    std::vector<Node> nodes_;
    std::vector<Root> roots_;
    std::vector<btVector3> centers_;
    uint64_t stamp_ = 0;
    size_t live_ = 0;
    size_t built_ = 0;
    size_t addedSinceBuild_ = 0;
    size_t deadSinceBuild_ = 0;
    int refitsSinceBuild_ = 0;
    bool moved_ = false;
    // Layers whose tree holds a collider that moved since the last refit or build.
    uint32_t movedLayers_ = 0;
    bool stale_ = true;
};

}  // namespace platform::physics
