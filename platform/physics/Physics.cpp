/*
 * Thin pass-through from the static physics calls to the PhysicsWorld system of the current
 * engine. No state is kept here: result buffers, the query stamp, gravity and the layer settings
 * belong to that world, so a setting changed through one call is seen by the queries that follow
 * it on the same engine.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/Engine.h"

namespace platform {
namespace {

// Looked up on each call and not kept in a static, so that calls follow whatever Engine::Current()
// returns at that moment and no reference outlives the engine it came from.
PhysicsWorld& World() {
    return Engine::Current().System<PhysicsWorld>();
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int32_t layerMask, RaycastHit& hit) {
    return World().Raycast(origin, direction, maxDistance, layerMask, hit);
}

int32_t Physics::OverlapSphere(const Vector3& center, float radius, int32_t layerMask,
                               std::span<Collider*> results) {
    return World().OverlapSphere(center, radius, layerMask, results);
}

// The span views the world's buffer, so code that starts another such query while walking the
// result has to copy the colliders out first.
std::span<Collider* const> Physics::OverlapSphere(const Vector3& center, float radius,
                                                  int32_t layerMask) {
    return World().OverlapSphere(center, radius, layerMask);
}

bool Physics::GetOverlapShape(const Collider& collider, OverlapShape& out) {
    return World().GetOverlapShape(collider, out);
}

void Physics::PrefetchOverlapShape(const Collider& collider, bool near) {
    World().PrefetchOverlapShape(collider, near);
}

bool Physics::OverlapSphereTouches(const Collider& collider, const Vector3& center, float radius) {
    return World().OverlapSphereTouches(collider, center, radius);
}

uint64_t Physics::QueryStamp() {
    return World().QueryStamp();
}

void Physics::IgnoreLayerCollision(int32_t a, int32_t b, bool ignore) {
    World().IgnoreLayerCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int32_t a, int32_t b) {
    return World().GetIgnoreLayerCollision(a, b);
}

Vector3 Physics::Gravity() {
    return World().Gravity();
}
void Physics::Gravity(const Vector3& value) {
    World().Gravity(value);
}
bool Physics::QueriesHitTriggers() {
    return World().QueriesHitTriggers();
}
void Physics::QueriesHitTriggers(bool value) {
    World().QueriesHitTriggers(value);
}
void Physics::SyncTransforms() {
    World().SyncTransforms();
}

}  // namespace platform
