#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace platform {
class Animator;
class Transform;
}  // namespace platform

namespace Korvane {

class Colorize;
class CrewController;
class SplineController;

/// One character of the crew. Each physics step it places itself: in its formation slot at
/// the track's start before the level starts; drawn toward the crew's steering target (and
/// pushed apart from neighbours and obstacles) while running; on at 10 units per second past
/// the end when tinted, standing when not. It hugs the ground below it and falls where there
/// is none. Characters waiting to be picked up use it switched off (IsWaiting).
class PathFollower : public platform::Component {
    PLATFORM_OBJECT(PathFollower, platform::Component)

    /// The track; set by the crew.
    platform::Ref<SplineController> spline;
    /// The character model inside the follower: its collider is left out of the neighbour
    /// query and the fall probe starts from it.
    platform::Ref<platform::Transform> guy;
    /// Receives the animation triggers: "run", "idle", "dance1".."dance4", "jumpOff",
    /// "jumpCanvas", "hit" (and "frustrated" from the finish gate).
    platform::Ref<platform::Animator> guyAnimator;
    /// Formation slot: x along the follower's right, y up, z forward.
    platform::Vector3 offset;
    /// Accumulated steering, clamped each step.
    float movementOffset = 0.0f;
    /// movementOffset smoothed over time.
    float lastMovementOffset = 0.0f;
    /// Own normalized track time, advanced by the crew.
    float pos = 0.0f;
    /// Steering half-range, world units.
    float maxMovement = 1.25f;
    bool moving = false;
    /// Receives the crew's steering increments.
    bool canMoveInput = true;
    /// Reaction factor: larger follows the target faster.
    float movementDelay = 1.0f;
    /// Splat decal, inactive until Splat.
    platform::Ref<platform::SceneObject> projector;
    /// Win label, inactive until LabelSingal.
    platform::Ref<platform::SceneObject> winLabel;
    /// The follower's tint; only `tinted` is read here.
    platform::Ref<Colorize> colorManager;
    /// The crew; set by the crew.
    platform::Ref<CrewController> target;

    /// true: input off and the component disabled (the character stands). false: input on,
    /// enabled, `target` = the first crew of the loaded scenes, running.
    void IsWaiting(bool value);
    /// `moving` = value; trigger "run" when true, "idle" when false.
    void SetMoving(bool value);
    /// Disabled, input off, turns to (0, 180, 0) locally over 0.75 s, one of four dances.
    void StartDancing();
    /// Shows the win label.
    void LabelSingal();
    /// Leaves the splat decal next to the follower and destroys the follower.
    void Splat();
    /// Disabled, trigger "hit".
    void Crash();
    /// Place in the crew's list, searching all but the last entry; 0 when not found there.
    int32_t GetIndex() const;

    /// Vertical correction toward the ground applied each step, world units.
    float TerrainHeight() const { return terrainHeight; }
    /// No ground right below the model.
    bool Falling() const { return falling; }

protected:
    void OnPhysicsStep() override;

private:
    void OldUpdate();
    void setFalling(bool value);
    void FallProbe();
    void GroundProbe();
    void Trigger(const char* name);

    float lerpSpeed = 10.0f;
    float terrainHeight = 0.0f;
    bool falling = false;
};

}  // namespace Korvane
