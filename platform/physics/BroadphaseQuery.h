#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstdint>
#include <vector>

#include "platform/physics/BulletMath.h"

namespace platform::physics {

struct ColliderBackend;

/// Queries straight over the broadphase trees: a stack walk with no allocation once the
/// stack has grown to the trees' depth, then the exact shape tests of ShapeTests.h.
class BroadphaseQuery {
public:
    struct RayResult {
        ColliderBackend* collider = nullptr;
        btScalar t = 0;
        btVector3 normal{0, 0, 0};
    };
    /// Receives each collider an overlap finds; returns false to stop the walk.
    using Sink = bool (*)(void* context, ColliderBackend& collider);

    BroadphaseQuery();

    /// Nearest hit of origin + t * dir (unit dir), 0 < t <= maxT, on the layers of `mask`.
    bool Ray(const btDbvtBroadphase& broadphase, const btVector3& origin, const btVector3& dir,
             btScalar maxT, int32_t mask, bool hitTriggers, RayResult& out);
    /// Every collider on the layers of `mask` touching the sphere.
    void Sphere(const btDbvtBroadphase& broadphase, const btVector3& center, btScalar radius,
                int32_t mask, bool hitTriggers, Sink sink, void* context);

private:
    std::vector<const btDbvtNode*> stack_;
};

}  // namespace platform::physics
