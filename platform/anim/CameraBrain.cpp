/*
 * Moves the real camera each late update to a virtual camera, blending when the followed one
 * changes. The target is the shot set through SetShot if it is usable, otherwise the registry's
 * highest camera. A change of target captures a starting pose and a duration; later updates
 * advance the elapsed time and mix that start with the target's current pose. The result goes to
 * the object's transform and, through a cached reflected field, to the lens.
 */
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

// Returns null unless the field is a float, because the read and write below cast its address to
// float*.
const FieldInfo* FloatField(const Component& c, const char* name) {
    const FieldInfo* f = c.Type().FindField(name);
    return f && f->type->kind == FieldKind::Float ? f : nullptr;
}

}  // namespace

// The latest caller wins: a shot set by a second owner replaces the first, whose later ReleaseShot
// then does nothing.
void CameraBrain::SetShot(VirtualCamera* shot, float blendSeconds, ObjectId owner) {
    shot_ = shot;
    shotOwner_ = owner;
    // Any negative value selects defaultBlend, so a NaN or infinite length falls back to it as
    // well.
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
    // A shot names its camera, so a disabled one (left out of the priority pick) still
    // serves; only a camera on an inactive object does not.
    if (!target || !target->Owner().ActiveInHierarchy()) {
        const auto* registry = Engine::Current().FindSystem<VirtualCameraRegistry>();
        target = registry ? registry->Highest() : nullptr;
        blend = -1.0f;
    }
    // Noted before the early return below, so a camera that turns up after updates without one is
    // blended into, not cut to.
    const bool first = !ranBefore_;
    ranBefore_ = true;
    if (!target) {
        // Someone else (a follow rig, say) owns the camera until a camera turns up.
        active_.Reset();
        return;
    }
    Transform& own = GetTransform();
    if (target != active_.Get()) {
        // Blend from wherever the real camera is now, mid-blend or placed by a rig included;
        // only a camera followed from the brain's very first frame is taken at once.
        const float lens = ReadFieldOfView();
        // While a camera was followed, the last written field of view is the start. Otherwise the
        // real lens is read, and if there is none (0) the target's own value is used, which keeps
        // the field of view constant during the blend.
        from_ = {own.DrawnPosition(), own.DrawnRotation(),
                 active_ ? pose_.fieldOfView : (lens > 0.0f ? lens : target->fieldOfView)};
        // With defaultBlend 2, a blend of -1 gives 2 seconds, 0.5 gives 0.5, and 0 gives a cut,
        // since a duration of 0 means no blend is running.
        const float seconds = blend >= 0.0f ? blend : defaultBlend;
        blendDuration_ = !first && seconds > 0.0f ? seconds : 0.0f;
        blendElapsed_ = 0.0f;
        active_ = target;
    } else if (blendDuration_ > 0.0f) {
        blendElapsed_ += unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    }
    // Read anew each update, so a blend heads for where a moving target is now while from_ stays
    // fixed.
    pose_ = target->Pose();
    if (blendDuration_ > 0.0f) {
        // For a 2 second blend, 0.5 elapsed gives fraction 0.25 before easing; at 2 or more the
        // duration is cleared and the target's pose is used unmixed.
        if (blendElapsed_ >= blendDuration_) {
            blendDuration_ = 0.0f;
        } else {
            pose_ = CameraPose::Blend(from_, pose_,
                                      EaseValue(blendEase, blendElapsed_ / blendDuration_));
            if (const Transform* subject = target->lookAt.Get(); subject && blendKeepsSubject) {
                const Vector3 dir = subject->Position() - pose_.position;
                // Closer than about 0.001 units there is no dependable direction, so the blended
                // rotation is kept.
                if (dir.SqrMagnitude() > 1e-6f) pose_.rotation = Quaternion::LookRotation(dir);
            }
        }
    }
    own.SetPositionAndRotation(pose_.position, pose_.rotation);
    WriteFieldOfView(pose_.fieldOfView);
}

float CameraBrain::ReadFieldOfView() {
    ResolveFieldOfView();
    if (Component* c = fovTarget_.Get()) return *static_cast<float*>(FieldAddress(*c, *fovField_));
    return 0.0f;
}

void CameraBrain::WriteFieldOfView(float degrees) {
    ResolveFieldOfView();
    if (Component* c = fovTarget_.Get())
        *static_cast<float*>(FieldAddress(*c, *fovField_)) = degrees;
}

void CameraBrain::ResolveFieldOfView() {
    // Resolved again only when the chosen camera changes or goes away, so a camera component
    // added after the brain is still found.
    if (camera.Id() != fovCamera_ || !fovTarget_) {
        fovCamera_ = camera.Id();
        fovTarget_.Reset();
        fovField_ = nullptr;
        if (Component* c = camera.Get()) {
            // An explicitly chosen camera without such a float is not replaced by a search of the
            // object; the lens is then left alone.
            if ((fovField_ = FloatField(*c, "fieldOfView"))) fovTarget_ = c;
        } else {
            SceneObject& o = Owner();
            for (size_t i = 0; i < o.ComponentCount() && !fovField_; ++i) {
                Component& c = o.ComponentAt(i);
                // A virtual camera has a field of view of its own; driving that would alter a
                // shot's setting instead of the real lens.
                if (&c == this || dynamic_cast<VirtualCamera*>(&c)) continue;
                if ((fovField_ = FloatField(c, "fieldOfView"))) fovTarget_ = &c;
            }
        }
    }
}

}  // namespace platform

void platform::CameraBrain::Reflect(Reflector<CameraBrain>& r) {
    r.Field("defaultBlend", &CameraBrain::defaultBlend,
            "seconds of a blend when the shot does not say", "s")
        .Field("blendEase", &CameraBrain::blendEase, "curve of the blends")
        .Field("unscaledTime", &CameraBrain::unscaledTime,
               "blends by real time (unaffected by the time scale) instead of game time")
        .Field("camera", &CameraBrain::camera,
               "the camera component whose reflected \"fieldOfView\" is driven; none: found on the "
               "object")
        .Field("blendKeepsSubject", &CameraBrain::blendKeepsSubject,
               "while blending into a camera that looks at a subject, look at that subject from "
               "the blended position instead of turning along the shorter arc, so a turn of half a "
               "circle never sweeps the view across the scenery beside the subject");
}

PLATFORM_REGISTER_TYPE(platform::CameraBrain)
