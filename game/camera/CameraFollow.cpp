/*
 * Each physics step reads the target's pose, builds the wanted point from its axes, closes part of
 * the gap and then turns to the target. Without a target the camera keeps its pose.
 */
#include "game/camera/CameraFollow.h"

#include "platform/core/TypeBuilder.h"
#include "platform/math/MathFunctions.h"
#include "platform/runtime/Time.h"

namespace Korvane {

void CameraFollow::OnPhysicsStep() {
    platform::Transform* t = target.Get();
    if (!t) return;
    const platform::Vector3 at = t->Position();
    const platform::Vector3 wanted =
        at + t->Forward() * offset.z + t->Right() * offset.x + t->Up() * offset.y;
    // A share of the remaining gap each step: an exponential approach that never overshoots.
    const float s = platform::Math::Clamp01(platform::Time::DeltaTime() * 5.0f);
    platform::Transform& own = GetTransform();
    const platform::Vector3 p = own.Position();
    own.Position(p + (wanted - p) * s);
    // Aimed after the move, since the direction depends on the new position.
    own.LookAt(at);
}

void CameraFollow::Reflect(platform::Reflector<CameraFollow>& r) {
    r.Field("target", &CameraFollow::target, "what the camera follows and looks at")
        .Field("offset", &CameraFollow::offset,
               "wanted position relative to the target, in its axes (negative z: behind)",
               "world units");
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::CameraFollow)
