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
        const Vector3 dir = l->Position() - pose.position;
        if (dir.SqrMagnitude() > 1e-10f) pose.rotation = Quaternion::LookRotation(dir);
    }
    pose.fieldOfView = fieldOfView;
    return pose;
}

void VirtualCamera::OnEnable() {
    Engine::Current().System<VirtualCameraRegistry>().Add(*this);
}

void VirtualCamera::OnDisable() {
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
