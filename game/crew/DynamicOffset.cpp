/*
 * Moves a follower's slot sideways around obstacles. Each physics step casts one ray ahead and two
 * to the sides, picks a target slot from them and eases the follower's offset toward it.
 */
#include "game/crew/DynamicOffset.h"

#include "game/crew/PathFollower.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/math/MathFunctions.h"
#include "platform/physics/Layers.h"
#include "platform/runtime/Time.h"
#include "util/Utility.h"

namespace Korvane {

using platform::Ray;
using platform::Vector3;
namespace Math = platform::Math;

namespace {
int32_t ObstacleMask() {
    static const int32_t mask = platform::LayerMask::GetMask({"Obstacle"});
    return mask;
}
}  // namespace

void DynamicOffset::OnStart() {
    // Both copies are needed: `target` moves with each shift, while initOffset stays as the slot
    // to return to.
    if (const PathFollower* f = follower.Get()) initOffset = target = f->offset;
}

void DynamicOffset::OnPhysicsStep() {
    PathFollower* f = follower.Get();
    if (!f) return;
    const platform::Transform& t = GetTransform();
    const Vector3 forward = t.Forward();
    const Vector3 right = t.Right();
    const Vector3 origin = t.Position() + t.Up() * offset;
    const Vector3 side = origin + forward;
    // Only a distance above 0 is a hit: a ray starting inside an obstacle reports 0.
    const float front =
        Utility::GetRayDistance(Ray(origin, forward), offset * 4.0f, ObstacleMask()).distance;
    const float dR = Utility::GetRayDistance(Ray(side, right), 0.75f, ObstacleMask()).distance;
    const float dL = Utility::GetRayDistance(Ray(side, -right), 0.75f, ObstacleMask()).distance;

    bool shift = false;
    float x = target.x;
    // Side probes only start a shift; once `collided` is set they merely delay the return. With
    // offset 0.25, a slot at 0 and an obstacle 0.1 to the right, the target is -0.25 + 0.1 =
    // -0.15.
    if (!collided && dR > 0.0f) {
        // Away to the left, the more the closer the obstacle.
        x = initOffset.x - offset + Math::Clamp(dR, 0.0f, offset);
        shift = true;
    } else if (!collided && dL > 0.0f) {
        x = initOffset.x + offset - Math::Clamp(dL, 0.0f, offset);
        shift = true;
    } else if (front > 0.0f) {
        // Moves outward on the slot's own side: 0.3 becomes 0.55, -0.3 becomes -0.55, and 0 goes
        // right.
        x = initOffset.x + offset * (initOffset.x >= 0.0f ? 1.0f : -1.0f);
        shift = true;
    } else if (collided && dR <= 0.0f && dL <= 0.0f) {
        target.x = initOffset.x;
        f->canMoveInput = true;
        collided = false;
    }
    if (shift) {
        target.x = x;
        f->canMoveInput = false;
        collided = true;
    }
    // At a step of 0.02 s this is 0.2, so a fifth of the remaining gap closes per step.
    const float k = platform::Time::DeltaTime() * 10.0f;
    f->offset.x = Math::Lerp(f->offset.x, target.x, k);
    f->offset.z = Math::Lerp(f->offset.z, target.z, k);
}

void DynamicOffset::Reflect(platform::Reflector<DynamicOffset>& r) {
    r.Field("follower", &DynamicOffset::follower, "the follower whose slot is shifted")
        .Field("offset", &DynamicOffset::offset,
               "probe height above this object, and the size of a shift, world units",
               "world units");
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::DynamicOffset)
