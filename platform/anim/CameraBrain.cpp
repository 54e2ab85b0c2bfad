#include "platform/anim/CameraBrain.h"

#include <cmath>

#include "platform/anim/VirtualCamera.h"
#include "platform/anim/VirtualCameraRegistry.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"

namespace platform {
namespace {

const FieldInfo* FloatField(const Component& c, const char* name) {
    const FieldInfo* f = c.Type().FindField(name);
    return f && f->type->kind == FieldKind::Float ? f : nullptr;
}

}  // namespace

void CameraBrain::SetShot(VirtualCamera* shot, float blendSeconds, ObjectId owner) {
    shot_ = shot;
    shotOwner_ = owner;
    shotBlend_ = std::isfinite(blendSeconds) ? blendSeconds : -1.0f;
}

void CameraBrain::ReleaseShot(ObjectId owner) {
    if (shotOwner_ != owner) return;
    shot_.Reset();
    shotOwner_ = {};
    shotBlend_ = -1.0f;
}

VirtualCamera* CameraBrain::ActiveCamera() const {
    return active_.Get();
}

void CameraBrain::OnLateUpdate() {
    VirtualCamera* target = shot_.Get();
    float blend = shotBlend_;
    if (!target || !target->IsLive()) {
        const auto* registry = Engine::Current().FindSystem<VirtualCameraRegistry>();
        target = registry ? registry->Highest() : nullptr;
        blend = -1.0f;
    }
    if (!target) {
        active_.Reset();
        return;
    }
    Transform& own = GetTransform();
    if (target != active_.Get()) {
        // Blend from wherever the real camera is now, mid-blend included.
        from_ = {own.Position(), own.Rotation(),
                 followedBefore_ ? pose_.fieldOfView : target->fieldOfView};
        const float seconds = blend >= 0.0f ? blend : defaultBlend;
        blendDuration_ = followedBefore_ && seconds > 0.0f ? seconds : 0.0f;
        blendElapsed_ = 0.0f;
        active_ = target;
        followedBefore_ = true;
    } else if (blendDuration_ > 0.0f) {
        blendElapsed_ += unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    }
    pose_ = target->Pose();
    if (blendDuration_ > 0.0f) {
        if (blendElapsed_ >= blendDuration_) {
            blendDuration_ = 0.0f;
        } else {
            pose_ = CameraPose::Blend(from_, pose_,
                                      EaseValue(blendEase, blendElapsed_ / blendDuration_));
        }
    }
    own.SetPositionAndRotation(pose_.position, pose_.rotation);
    WriteFieldOfView(pose_.fieldOfView);
}

void CameraBrain::WriteFieldOfView(float degrees) {
    // Resolved again only when the chosen camera changes or goes away, so a camera component
    // added after the brain is still found.
    if (camera.Id() != fovCamera_ || !fovTarget_) {
        fovCamera_ = camera.Id();
        fovTarget_.Reset();
        fovField_ = nullptr;
        if (Component* c = camera.Get()) {
            if ((fovField_ = FloatField(*c, "fieldOfView"))) fovTarget_ = c;
        } else {
            SceneObject& o = Owner();
            for (size_t i = 0; i < o.ComponentCount() && !fovField_; ++i) {
                Component& c = o.ComponentAt(i);
                if (&c == this || dynamic_cast<VirtualCamera*>(&c)) continue;
                if ((fovField_ = FloatField(c, "fieldOfView"))) fovTarget_ = &c;
            }
        }
    }
    if (Component* c = fovTarget_.Get())
        *static_cast<float*>(FieldAddress(*c, *fovField_)) = degrees;
}

}  // namespace platform

void platform::CameraBrain::Reflect(Reflector<CameraBrain>& r) {
    r.Field("defaultBlend", &CameraBrain::defaultBlend)
        .Field("blendEase", &CameraBrain::blendEase)
        .Field("unscaledTime", &CameraBrain::unscaledTime)
        .Field("camera", &CameraBrain::camera);
}

PLATFORM_REGISTER_TYPE(platform::CameraBrain)
