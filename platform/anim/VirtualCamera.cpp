/*
 * Works out where a virtual camera stands and looks, and keeps the engine's registry in step with
 * it: turning on adds the camera, turning off removes it. The pose is computed afresh on each call
 * from the current drawn transforms, so nothing is cached between calls.
 */
#include "platform/anim/VirtualCamera.h"

#include "platform/anim/VirtualCameraRegistry.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/runtime/Engine.h"

namespace platform {

CameraPose VirtualCamera::Pose() const {
    CameraPose pose;
    const Transform& own = GetTransform();
    const Transform* f = follow.Get();
    // Drawn poses: a shot frames what the player sees, and a target stepped at 50 Hz would
    // make a per-frame camera jump every step.
    pose.position = f ? f->DrawnPosition() + followOffset : own.DrawnPosition();
    pose.rotation = own.DrawnRotation();
    if (const Transform* l = lookAt.Get()) {
        const Vector3 dir = l->DrawnPosition() - pose.position;
        // The direction is taken from the final position, follow offset included. When the two
        // points are within about 0.00001 units (squared 1e-10), it is too short to give a
        // rotation, so the camera's own stays.
        if (dir.SqrMagnitude() > 1e-10f) pose.rotation = Quaternion::LookRotation(dir);
    }
    pose.fieldOfView = fieldOfView;
    return pose;
}

void VirtualCamera::OnEnable() {
    Engine::Current().System<VirtualCameraRegistry>().Add(*this);
}

void VirtualCamera::OnDisable() {
    // Unlike OnEnable, this copes with an engine that has no registry: there is then nothing to
    // remove from.
    if (auto* r = Engine::Current().FindSystem<VirtualCameraRegistry>()) r->Remove(*this);
}

}  // namespace platform

void platform::VirtualCamera::Reflect(Reflector<VirtualCamera>& r) {
    r.Field("priority", &VirtualCamera::priority, "higher wins among live cameras")
        .Field("follow", &VirtualCamera::follow,
               "when set, the camera stands at this transform's position plus `followOffset`")
        .Field("lookAt", &VirtualCamera::lookAt,
               "when set, the camera looks at this transform's position")
        .Field("followOffset", &VirtualCamera::followOffset, "world-space offset from `follow`",
               "world units")
        .Field("fieldOfView", &VirtualCamera::fieldOfView,
               "vertical field of view in degrees the real camera takes while following this one",
               "degrees");
}

PLATFORM_REGISTER_TYPE(platform::VirtualCamera)
