/*
 * Works out the pose a real camera should take from this camera's transform and optional targets,
 * and keeps the registry in step as the component turns on and off. The pose is computed afresh on
 * every call.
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
    pose.position = f ? f->Position() + followOffset : own.Position();
    pose.rotation = own.Rotation();
    if (const Transform* l = lookAt.Get()) {
        // Measured from the pose position, so the offset counts: following and looking at (0,0,0)
        // with offset (0,2,-5) gives direction (0,-2,5).
        const Vector3 dir = l->Position() - pose.position;
        // Within about 0.00001 units of the target there is no usable direction, so the
        // transform's own rotation stays.
        if (dir.SqrMagnitude() > 1e-10f) pose.rotation = Quaternion::LookRotation(dir);
    }
    pose.fieldOfView = fieldOfView;
    return pose;
}

void VirtualCamera::OnEnable() {
    Engine::Current().System<VirtualCameraRegistry>().Add(*this);
}

void VirtualCamera::OnDisable() {
    // Unlike OnEnable, this accepts that there may be no registry to leave.
    if (auto* r = Engine::Current().FindSystem<VirtualCameraRegistry>()) r->Remove(*this);
}

}  // namespace platform

void platform::VirtualCamera::Reflect(Reflector<VirtualCamera>& r) {
    r.Field("priority", &VirtualCamera::priority)
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("followOffset", &VirtualCamera::followOffset)
        .Field("fieldOfView", &VirtualCamera::fieldOfView);
}

PLATFORM_REGISTER_TYPE(platform::VirtualCamera)
