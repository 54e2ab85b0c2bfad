/*
 * Moves one follower of a crew and picks its animations. The crew advances `pos`, adds steering to
 * movementOffset and starts the run; each physics step then draws the follower toward the crew's
 * target while neighbours push it away. Two downward rays follow: one from the model detects
 * falling, one from the follower measures a height correction that the next step applies. Poses
 * are written through the crew's neighbour helper, so that its batch stays current.
 */
#include "game/crew/PathFollower.h"

#include <cmath>
#include <vector>

#include "game/DesignLimits.h"
#include "game/crew/CrewController.h"
#include "game/objects/tint/Colorize.h"
#include "game/track/SplineController.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/math/MathFunctions.h"
#include "platform/math/Random.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"
#include "platform/tween/Tweens.h"
#include "services/haptics/VibrationEvents.h"

namespace Korvane {

using platform::Vector3;
namespace Math = platform::Math;

namespace {
// The layer table is fixed for the run: both masks are built once, on first use.
int32_t NeighbourMask() {
    static const int32_t mask = platform::LayerMask::GetMask({"Guy", "Obstacle"});
    return mask;
}
int32_t GroundMask() {
    static const int32_t mask = platform::LayerMask::GetMask({"Default"});
    return mask;
}
}  // namespace

void PathFollower::Trigger(const char* name) {
    if (platform::Animator* animator = guyAnimator.Get()) animator->SetTrigger(name);
}

// Waiting only disables the follower and stops its steering. Ending the wait also finds the crew
// and starts the run, so OldUpdate has a target; the track has to be assigned separately, as
// AddGuy does.
void PathFollower::IsWaiting(bool value) {
    if (value) {
        canMoveInput = false;
        Enabled(false);
        return;
    }
    canMoveInput = true;
    Enabled(true);
    target = platform::Engine::Current().FindFirst<CrewController>();
    SetMoving(true);
}

void PathFollower::SetMoving(bool value) {
    moving = value;
    Trigger(value ? "run" : "idle");
}

// Disabling comes first because OldUpdate writes the track's rotation on every step and would undo
// the turn.
void PathFollower::StartDancing() {
    Enabled(false);
    canMoveInput = false;
    platform::Tweens::RotateLocal(GetTransform(), Vector3(0.0f, 180.0f, 0.0f), 0.75f);
    // Four dances, 1 to 4 inclusive: the integer draw excludes its upper bound.
    const int dance = platform::Random::Range(1, 5);
    // Six characters and the terminator fit the eight bytes; index 5 is the digit, so a draw of 3
    // gives "dance3".
    char name[8] = "dance0";
    name[5] = static_cast<char>('0' + dance);
    Trigger(name);
}

void PathFollower::LabelSingal() {
    if (platform::SceneObject* label = winLabel.Get()) label->SetActive(true);
}

// The decal is moved up to the follower's parent before the destruction, otherwise it would go
// with its owner. The crew's list is not touched here; UpdateGuys drops the dead entry.
void PathFollower::Splat() {
    if (platform::SceneObject* decal = projector.Get()) {
        decal->SetActive(true);
        decal->SetParent(Owner().Parent(), true);
    }
    platform::Engine::Current().Destroy(Owner());
}

void PathFollower::Crash() {
    Enabled(false);
    Trigger("hit");
}

// In a list of four the third follower gets 2 and the fourth gets 0. Writing the bound as i + 1
// avoids the unsigned wrap that size() - 1 would have on an empty list.
int32_t PathFollower::GetIndex() const {
    const CrewController* crew = target.Get();
    if (!crew) return 0;
    const auto& list = crew->GetGuys();
    // The last entry is never searched: it shares index 0 with the followers not found.
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        if (list[i].Id() == Id()) return static_cast<int32_t>(i);
    }
    return 0;
}

// The order matters: the probes look from the pose just written, and GroundProbe's result is used
// by OldUpdate one step later.
void PathFollower::OnPhysicsStep() {
    OldUpdate();
    FallProbe();
    GroundProbe();
}

void PathFollower::OldUpdate() {
    const SplineController* track = spline.Get();
    CrewController* crew = target.Get();
    if (!track || !crew) return;
    platform::Transform& t = GetTransform();
    const float dt = platform::Time::DeltaTime();
    const OrientedPoint p = track->GetPositionAtTime(pos);

    // Keeps slot plus steering within the half-range: with maxMovement 1 and offset.x 0.4, the
    // steering may run from -1.4 to 0.6.
    movementOffset = Math::Clamp(movementOffset, -maxMovement - offset.x, maxMovement - offset.x);

    Vector3 position = t.Position();
    if (moving) {
        if (pos >= 1.0f) {
            const Colorize* tint = colorManager.Get();
            // Past the end of the track a tinted follower runs straight on at 10 units per second.
            // Any other turns idle and afterwards keeps its place, as neither branch below moves
            // it.
            if (tint && tint->tinted)
                position += t.Forward() * (10.0f * dt);
            else
                SetMoving(false);
        } else {
            // The share of the gap closed in this step, used for both the steering and the
            // position; a larger movementDelay therefore reacts faster.
            const float k = dt * lerpSpeed * movementDelay * 0.5f;
            lastMovementOffset = Math::Lerp(lastMovementOffset, movementOffset, k);
            // The remap of |lastMovementOffset| from 0..maxMovement onto 1.5..0.5, unclamped:
            // steering far to one side squeezes the crew together.
            const float r =
                (std::fabs(lastMovementOffset) - 0.0f) / (maxMovement - 0.0f) * (0.5f - 1.5f) +
                1.5f;
            Vector3 push = Vector3::Zero();
            const platform::SceneObject* model = guy ? &guy->Owner() : nullptr;
            const int count =
                crew->Neighbours().Sum(*crew, position, r, NeighbourMask(), model, push);
            // Turns the sum into a mean, so a crowded spot does not push harder just for having
            // more colliders.
            if (count > 0) push /= static_cast<float>(count);
            const Vector3 goal = crew->getTarget(maxMovement);
            position += (goal - position + push) * Math::Clamp01(k);
        }
    } else if (pos == 0.0f) {
        // Standing in the start formation; the axes are those before this step's rotation.
        position = p.pos + t.Right() * offset.x + t.Forward() * offset.z + t.Up() * offset.y +
                   t.Right() * lastMovementOffset;
    }
    // Added on every step. A running follower builds on its previous height, so the correction
    // accumulates; in formation the position is rebuilt from the track first.
    position += Vector3::Up() * terrainHeight;
    crew->Neighbours().Place(t, position, p.rot);
}

// The ray starts 1 above the model and is 1.5 long, so ground down to 0.5 below the model still
// counts as standing.
void PathFollower::FallProbe() {
    const platform::Transform* model = guy.Get();
    if (!model) return;
    platform::RaycastHit hit;
    const bool ground = platform::Physics::Raycast(model->Position() + model->Up(), -model->Up(),
                                                   1.5f, GroundMask(), hit);
    setFalling(!ground);
}

// Acts only on a change, so a trigger fires once per fall or landing. A fall past the end of the
// track has its own animation and no vibration.
void PathFollower::setFalling(bool value) {
    if (value == falling) return;
    falling = value;
    if (value && pos >= 1.0f) {
        Trigger("jumpCanvas");
        return;
    }
    Trigger(value ? "jumpOff" : "run");
    VibrationEvents::Soft();
}

void PathFollower::GroundProbe() {
    const platform::Transform& t = GetTransform();
    const float dt = platform::Time::DeltaTime();
    platform::RaycastHit hit;
    if (platform::Physics::Raycast(t.Position() + t.Up() * 4.0f, -t.Up(), 12.0f, GroundMask(),
                                   hit)) {
        // How far the ground lies above the follower: taken at once when higher than the
        // correction, approached gradually when lower.
        float h = 4.0f - hit.distance;
        if (h < terrainHeight) h = Math::Lerp(terrainHeight, h, dt * 4.0f);
        terrainHeight = h;
    } else {
        // With no ground in reach the correction sinks by 0.08 per 0.02 s step, so the amount
        // OldUpdate adds grows and the fall speeds up.
        terrainHeight -= 4.0f * dt;
    }
}

void PathFollower::Reflect(platform::Reflector<PathFollower>& r) {
    // GuysShape and AddGuy overwrite `spline`, `pos`, `target` and usually movementDelay, so
    // values stored for these last only until a crew takes the follower.
    r.Field("spline", &PathFollower::spline, "the track; set by the crew")
        .Field("guy", &PathFollower::guy,
               "the character model inside the follower: its collider is left out of the neighbour "
               "query and the fall probe starts from it")
        .Field("guyAnimator", &PathFollower::guyAnimator,
               "receives the animation triggers: \"run\", \"idle\", \"dance1\"..\"dance4\", "
               "\"jumpOff\", \"jumpCanvas\", \"hit\" (and \"frustrated\" from the finish gate)")
        .Field("offset", &PathFollower::offset,
               "formation slot: x along the follower's right, y up, z forward", "world units")
        .Field("movementOffset", &PathFollower::movementOffset,
               "accumulated steering, clamped each step", "world units")
        .Field("lastMovementOffset", &PathFollower::lastMovementOffset,
               "movementOffset smoothed over time", "world units")
        .Field("pos", &PathFollower::pos, "own normalized track time, advanced by the crew")
        .Field("maxMovement", &PathFollower::maxMovement, "steering half-range of this follower",
               "world units")
        .Range(0, design_limits::kMaxSteer)
        .Field("moving", &PathFollower::moving, "set while the follower runs along the track")
        .Field("canMoveInput", &PathFollower::canMoveInput,
               "receives the crew's steering increments")
        .Field("movementDelay", &PathFollower::movementDelay,
               "reaction factor: larger follows the crew's target faster")
        .Range(0, 1000)
        .Field("projector", &PathFollower::projector, "splat decal, inactive until Splat")
        .Field("winLabel", &PathFollower::winLabel, "win label, inactive until LabelSingal")
        .Field("colorManager", &PathFollower::colorManager,
               "the follower's tint; only `tinted` is read here")
        .Field("target", &PathFollower::target, "the crew; set by the crew")
        .Method("IsWaiting", &PathFollower::IsWaiting)
        .Method("SetMoving", &PathFollower::SetMoving)
        .Method("StartDancing", &PathFollower::StartDancing)
        .Method("LabelSingal", &PathFollower::LabelSingal)
        .Method("Splat", &PathFollower::Splat)
        .Method("Crash", &PathFollower::Crash);
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::PathFollower)
