#pragma once

#include "platform/anim/CameraPose.h"
#include "platform/core/Component.h"
#include "platform/tween/Ease.h"

namespace platform {

class VirtualCamera;
struct FieldInfo;

/// Sits on the real camera's object and moves it (in OnLateUpdate, after everything else
/// moved) to the virtual camera it follows: the shot a timeline gives it (the shot's camera
/// may be disabled, its object must be active), otherwise the live virtual camera with the
/// highest priority. With no camera to follow it leaves the object alone, so a rig moving
/// the camera in physics steps keeps it. When the followed camera changes, or the brain
/// takes over from such a rig, it blends from where the real camera is (pose and lens) to
/// the new one; only a camera followed from the brain's first late update is taken at once. The
/// field of view goes to `camera` (or the first component on the object with a reflected float
/// "fieldOfView").
class CameraBrain : public Component {
    PLATFORM_OBJECT(CameraBrain, Component)

    /// Seconds of a blend when the shot does not say.
    float defaultBlend = 2.0f;
    /// Curve of the blends.
    Ease blendEase = Ease::InOutSine;
    /// Blends by real time (unaffected by the time scale) instead of game time.
    bool unscaledTime = false;
    /// The camera component whose reflected "fieldOfView" is driven; none: found on the object.
    Ref<Component> camera;
    /// While blending into a camera that looks at a subject, look at that subject from the
    /// blended position instead of turning along the shorter arc, so a turn of half a circle
    /// never sweeps the view across the scenery beside the subject.
    bool blendKeepsSubject = true;

    /// Follows `shot` for `owner` (a timeline player) until released, blending into it over
    /// `blendSeconds` (negative: `defaultBlend`). Taking effect in the next OnLateUpdate.
    void SetShot(VirtualCamera* shot, float blendSeconds, ObjectId owner);
    /// Ends the shot set by `owner`; other owners' shots stay.
    void ReleaseShot(ObjectId owner);
    /// The camera followed now, or null.
    VirtualCamera* ActiveCamera() const;
    /// True while blending between two cameras.
    bool IsBlending() const { return blendDuration_ > 0.0f; }
    /// Field of view (degrees) of the last pose written.
    float FieldOfView() const { return pose_.fieldOfView; }

protected:
    void OnLateUpdate() override;

private:
    void ResolveFieldOfView();
    float ReadFieldOfView();
    void WriteFieldOfView(float degrees);

    Ref<VirtualCamera> shot_;
    ObjectId shotOwner_;
    float shotBlend_ = -1.0f;
    Ref<VirtualCamera> active_;
    bool ranBefore_ = false;
    CameraPose from_;
    CameraPose pose_;
    float blendElapsed_ = 0.0f;
    float blendDuration_ = 0.0f;
    Ref<Component> fovTarget_;
    const FieldInfo* fovField_ = nullptr;
    ObjectId fovCamera_;
};

}  // namespace platform
