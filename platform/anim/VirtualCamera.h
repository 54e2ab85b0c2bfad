#pragma once

#include <cstdint>

#include "platform/anim/CameraPose.h"
#include "platform/core/Component.h"

namespace platform {

class Transform;

/// A camera placement the CameraBrain on the real camera can follow: its own transform's
/// pose, optionally following a target (at a world offset) and looking at another. While
/// on (enabled on an active object) it is live; without a timeline shot the brain follows
/// the live one with the highest priority (ties: the one turned on last).
class VirtualCamera : public Component {
    PLATFORM_OBJECT(VirtualCamera, Component)

    /// Higher wins among live cameras.
    int32_t priority = 10;
    /// When set, the camera stands at this transform's position plus `followOffset`.
    Ref<Transform> follow;
    /// When set, the camera looks at this transform's position.
    Ref<Transform> lookAt;
    /// World-space offset from `follow`.
    Vector3 followOffset;
    /// Vertical field of view in degrees the real camera takes while following this one.
    float fieldOfView = 60.0f;

    /// The pose the real camera should take now, from the drawn poses of its targets.
    CameraPose Pose() const;
    /// True while on.
    bool IsLive() const { return IsActiveAndEnabled(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
