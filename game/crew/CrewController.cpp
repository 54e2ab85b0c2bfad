/*
 * Spawns a crew in formation, carries it along a spline and decides when the level is over.
 * Nothing runs until StartLevel sets `moving`. From then on each frame turns the pointer drag into
 * a steering value and tests for an end, while each physics step advances `progress`, moves this
 * object and hands the same advance to the followers. The two sides meet in `deltaMovement`,
 * written by Steer and added to the followers by UpdateGuys, and in `guys`, which holds references
 * that can outlive their followers until UpdateGuys prunes them.
 */
#include "game/crew/CrewController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/DesignLimits.h"
#include "game/crew/PathFollower.h"
#include "game/flow/events/EventManager.h"
#include "game/objects/tint/Colorize.h"
#include "game/track/SplineController.h"
#include "platform/core/Clone.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SpawnBudget.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/input/Input.h"
#include "platform/log/Console.h"
#include "platform/log/Trace.h"
#include "platform/math/MathFunctions.h"
#include "platform/math/Random.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"

namespace Korvane {

using platform::Vector3;
namespace Math = platform::Math;

namespace {
// Without an event hub the event is dropped silently, so a scene that has none still runs.
void Raise(const char* name) {
    if (EventManager* hub = EventManager::instance()) hub->Invoke(name);
}
}  // namespace

void CrewController::Report(const std::string& problem) const {
    std::string line = "CrewController '";
    line.append(Owner().Name()).append("': ").append(problem);
    platform::Console::Error(line);
}

void CrewController::OnStart() {
    GuysShape();
}

// Builds the start formation under this object. Follower 0 keeps the template's own slot and
// delay; the others get theirs from their index plus a random jitter of up to 0.1125 on each axis,
// so the rows do not look ruled.
void CrewController::GuysShape() {
    const platform::SceneObject* prefab = followerPrefab.Get();
    SplineController* track = spline.Get();
    std::string error;
    if (!prefab) error = "followerPrefab is not set; no follower is spawned";
    if (!track) error = "spline is not set; the crew has no track";
    if (!error.empty()) {
        Report(error);
        return;
    }
    // The track may start after the crew in the same frame; its path is needed now.
    if (track->GetPointsCount() < 2) track->UpdatePathPoints();

    // A negative count is raised to 0 first, because converting it to size_t would ask the budget
    // for an enormous number.
    if (!platform::SpawnBudget::Allows(*prefab, size_t(std::max(totGuys, 0)), *this)) return;
    int a = 0;
    for (int32_t i = 0; i < totGuys; ++i) {
        platform::SceneObject& copy = platform::Instantiate(*prefab, &Owner());
        // A scene object serving as the template is kept inactive; its copies run.
        copy.SetActive(true);
        // Each copy comes from the same template, so a missing PathFollower shows on the first
        // pass and the loop ends before any follower is listed. The copy just made is destroyed at
        // once to leave nothing behind.
        PathFollower* guy = copy.GetComponent<PathFollower>();
        if (!guy) {
            Report(std::string("followerPrefab '")
                       .append(prefab->Name())
                       .append("' has no PathFollower on its root; no follower is spawned"));
            platform::Engine::Current().DestroyImmediate(copy);
            return;
        }
        copy.Name(std::string("follower_").append(std::to_string(i)));
        guy->target = this;
        if (i >= 1) {
            // Later followers react more slowly: with 10 in the crew, follower 1 gets 9 x 0.05 +
            // 0.45 = 0.9 and follower 9 gets 0.5.
            guy->movementDelay = static_cast<float>(totGuys - i) * 0.05f + 0.45f;
            // Rows of three: the depth row advances at followers 1, 4, 7, ...
            if ((i - 1) % 3 == 0) ++a;
            const float j1 = platform::Random::Range(-0.1125f, 0.1125f);
            const float rows = static_cast<float>(guysRow);
            // std::fmod keeps the sign of its first argument. With guysRow 4, followers 1 to 5
            // give -1, 0, 1, 2, 3 and so stand at x -0.9, -0.45, 0, 0.45, 0.9 before jitter;
            // follower 6 is back at -0.45.
            guy->offset.x =
                j1 + (std::fmod(static_cast<float>(i) - rows * 0.5f, rows) * 0.45f - 0.45f);
            const float j2 = platform::Random::Range(-0.1125f, 0.1125f);
            // Negative z is behind the leader: followers 1 to 3 stand 0.45 back, 4 to 6 stand 0.9
            // back.
            guy->offset.z = j2 - static_cast<float>(a) * 0.45f;
        }
        // Exactly 0 matters: PathFollower holds its formation slot only while it is not moving and
        // `pos` equals 0.
        guy->pos = 0.0f;
        guy->spline = track;
        guys.emplace_back(guy);
    }
    const OrientedPoint start = track->GetPositionAtTime(0.0f);
    GetTransform().SetPositionAndRotation(start.pos, start.rot);
}

// Steering comes before the end checks, and both wait for `moving`, so an empty crew does not
// raise "GameOver" before the level has started.
void CrewController::OnUpdate() {
    if (!moving) return;
    Steer();
    if (platform::Trace::Active() && platform::Time::GameTime() >= nextTrace_) {
        TraceCrew(nullptr);
        // Adding to the due time instead of the current time keeps the records from drifting: one
        // due at 5.0 but written at 5.02 is followed by one due at 6.0.
        nextTrace_ += 1.0;
    }
    EndChecks();
}

// Works on differences between frames, so the crew does not jump to where the pointer lands. A
// negative startTapPosition means that no drag is in progress.
void CrewController::Steer() {
    if (platform::Input::PointerHeld()) {
        const float x = platform::Input::PointerPosition().x;
        if (startTapPosition < 0.0f) {
            // A drag begins: only its start is recorded this frame.
            startTapPosition = prevTapPosition = x;
            return;
        }
        // With a screen 1080 wide and maxOffsetX 0.5, a drag of 108 pixels gives 108 x 1.0 / 540 =
        // 0.2 world units.
        const float width = static_cast<float>(platform::Input::ScreenWidth());
        // Half the screen's width sweeps the whole range, from one side to the other.
        deltaMovement = (x - prevTapPosition) * (maxOffsetX * 2.0f) / (width * 0.5f);
        prevTapPosition = x;
        // Only the total is clamped here. Followers receive the raw increment and clamp their own
        // sum in PathFollower::OldUpdate.
        totMovement = Math::Clamp(totMovement + deltaMovement, -maxOffsetX, maxOffsetX);
    } else {
        // UpdateGuys adds this value on every physics step, so a leftover increment would keep
        // pushing the followers sideways after release. totMovement is kept, and the crew holds
        // its lane.
        deltaMovement = 0.0f;
        startTapPosition = -1.0f;
    }
}

// Reads the list as UpdateGuys last left it, so a destroyed follower counts as present until the
// next prune. The trace is written before the event, while the crew is still as it was when the
// end was found.
void CrewController::EndChecks() {
    // Disabled before raising, so each end is raised once per level; `moving` stays set.
    if (progress >= 1.0f) {
        Enabled(false);
        TraceCrew("EndLevel");
        Raise("EndLevel");
    }
    if (guys.empty()) {
        Enabled(false);
        TraceCrew("GameOver");
        Raise("GameOver");
    }
}

// Leaves early when tracing is off, which saves the search through every follower's children that
// the tint count needs. A null `end` marks the periodic record.
void CrewController::TraceCrew(const char* end) const {
    if (!platform::Trace::Active()) return;
    if (end) {
        platform::Trace::Emit("crew", {{"t", progress},
                                       {"followers", getCrewSize()},
                                       {"tinted", getColoredGuys()},
                                       {"end", end}});
    } else {
        platform::Trace::Emit(
            "crew", {{"t", progress}, {"followers", getCrewSize()}, {"tinted", getColoredGuys()}});
    }
}

// Advances the progress, then the anchor, then the followers. The pace is the step time divided by
// step x points x speed: a step of 0.5, 100 points and speed 0.1 give a 5 second run, so a physics
// step of 0.02 s adds 0.004.
void CrewController::OnPhysicsStep() {
    if (!moving) return;
    const SplineController* track = spline.Get();
    if (!track) return;
    const int32_t points = track->GetPointsCount();
    // A track without a path gives no pace (and would divide by zero).
    if (points < 2) return;
    const float delta =
        platform::Time::DeltaTime() / (track->step * static_cast<float>(points)) / speed;
    // Loading refuses such a pace; one set from code stops the crew instead of running the
    // progress to NaN or backwards for ever.
    if (!std::isfinite(delta) || delta < 0.0f || !std::isfinite(progress + delta)) {
        Report(std::string("speed ")
                   .append(std::to_string(speed))
                   .append(" gives no usable pace on this track; the crew stops"));
        // This also halts OnUpdate, so neither end is raised afterwards unless `moving` is set
        // again.
        moving = false;
        return;
    }
    progress += delta;
    const OrientedPoint p = track->GetPositionAtTime(progress);
    GetTransform().SetPositionAndRotation(p.pos, p.rot);
    UpdateGuys(delta);
}

// Prunes first, because the loop below dereferences each entry without a check. Everyone gets the
// same advance, so differences in `pos` between followers persist.
void CrewController::UpdateGuys(float delta) {
    // A follower destroyed while in the crew (Splat) is no longer part of it.
    guys.erase(std::remove_if(guys.begin(), guys.end(),
                              [](const platform::Ref<PathFollower>& g) { return !g; }),
               guys.end());
    for (const platform::Ref<PathFollower>& ref : guys) {
        PathFollower& guy = *ref;
        guy.pos += delta;
        if (guy.canMoveInput) guy.movementOffset += deltaMovement;
    }
}

void CrewController::CheckMovement(PathFollower& guy) {
    if (guy.canMoveInput) guy.movementOffset += deltaMovement;
}

Vector3 CrewController::getTarget(float maxMovement) const {
    const platform::Transform& t = GetTransform();
    return t.Position() + t.Right() * Math::Clamp(totMovement, -maxMovement, maxMovement);
}

int32_t CrewController::getCrewSize() const {
    return static_cast<int32_t>(guys.size());
}

// Skips references whose follower is gone; getCrewSize counts them until they are pruned.
int32_t CrewController::getColoredGuys() const {
    int32_t count = 0;
    for (const platform::Ref<PathFollower>& ref : guys) {
        const PathFollower* guy = ref.Get();
        if (!guy) continue;
        const Colorize* tint = guy->Owner().GetComponentInChildren<Colorize>();
        if (tint && tint->tinted) ++count;
    }
    return count;
}

// The list is not searched for `guy` first, so callers must pass a follower that is not yet a
// member, or it would be listed and advanced twice.
void CrewController::AddGuy(PathFollower* guy) {
    if (!guy || guy->IsDestroyRequested() || guy->Owner().IsDestroyRequested()) return;
    guy->Owner().SetParent(&Owner(), true);
    guy->target = this;
    guy->movementDelay = 0.65f;
    const PathFollower* first = nullptr;
    for (const platform::Ref<PathFollower>& ref : guys) {
        if ((first = ref.Get())) break;
    }
    // An empty crew has no first follower: the crew's own progress is where it stands.
    guy->pos = first ? first->pos : progress;
    guy->spline = spline;
    // Enables the follower and starts its run. It also looks the crew up again, replacing the
    // target assigned above with the first CrewController the engine finds.
    guy->IsWaiting(false);
    guys.emplace_back(guy);
}

// Matches by id, which needs no live follower behind the entries passed over. The reparenting
// happens even when `guy` was not listed.
void CrewController::RemoveFromList(PathFollower* guy) {
    if (!guy) return;
    const auto it = std::find_if(guys.begin(), guys.end(),
                                 [guy](const auto& g) { return g.Id() == guy->Id(); });
    if (it != guys.end()) guys.erase(it);
    guy->Owner().SetParent(Owner().Parent(), true);
}

// Leaves the list before crashing, so the crew no longer advances or steers a follower that has
// been hit.
void CrewController::RemoveGuy(PathFollower* guy) {
    if (!guy) return;
    RemoveFromList(guy);
    guy->Crash();
}

// Setting the trace time to now makes the first record fall on the next frame that updates.
void CrewController::StartLevel() {
    moving = true;
    nextTrace_ = platform::Time::GameTime();
    for (const platform::Ref<PathFollower>& ref : guys) {
        if (PathFollower* guy = ref.Get()) guy->SetMoving(true);
    }
}

// EndChecks raises an event of the same name but does not call this method itself; it is reached
// from outside, for instance through its reflected name.
void CrewController::EndLevel() {
    StartSequence(LabelDelay(1.0f));
    for (const platform::Ref<PathFollower>& ref : guys) {
        if (PathFollower* guy = ref.Get()) guy->StartDancing();
    }
}

platform::Sequence CrewController::LabelDelay(float time) {
    co_await platform::WaitSeconds(time);
    // Spreads the labels over about 1.5 s: ten followers give one every 0.15 s. For an empty crew
    // the float division yields infinity, which is never waited on because the loop does not run.
    const float step = 1.5f / static_cast<float>(guys.size());
    // The live list may change across the waits (gate, obstacles, pick-ups): it is walked by
    // index, re-checked after every wait, and followers that are gone are skipped.
    for (size_t i = 0; i < guys.size(); ++i) {
        if (PathFollower* guy = guys[i].Get()) guy->LabelSingal();
        co_await platform::WaitSeconds(step);
    }
}

void CrewController::Reflect(platform::Reflector<CrewController>& r) {
    namespace limits = design_limits;
    // The lower bound of 1 on guysRow matters to GuysShape, where a row of 0 would make std::fmod
    // return NaN for the slots.
    r.Field("spline", &CrewController::spline, "the track the crew and its followers run along")
        .Field("followerPrefab", &CrewController::followerPrefab,
               "template of one follower (a template path or a scene object); its root needs a "
               "PathFollower")
        .Field("totGuys", &CrewController::totGuys, "followers spawned at the start", "followers")
        .Range(0, limits::kMaxCrew)
        .Field("guysRow", &CrewController::guysRow, "lateral slots of the start formation",
               "followers")
        .Range(1, limits::kMaxCrewRow)
        .Field("speed", &CrewController::speed,
               "pace: the whole track takes track step x path points x speed seconds, so larger "
               "is slower",
               "s per world unit")
        .Range(limits::kMinCrewSpeed, limits::kMaxCrewSpeed)
        .Field("progress", &CrewController::progress,
               "normalized track time, 0 at the start and 1 at the end (reaching 1 ends the "
               "level)")
        .Range(0, 1)
        .Field("moving", &CrewController::moving,
               "set from the level start on; gates steering, progress and the end checks")
        .Field("maxOffsetX", &CrewController::maxOffsetX,
               "steering range either side of the track's centre", "world units")
        .Range(0, limits::kMaxSteer)
        .Method("StartLevel", &CrewController::StartLevel)
        .Method("EndLevel", &CrewController::EndLevel);
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::CrewController)
