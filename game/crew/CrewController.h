#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/crew/CrewNeighbours.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/core/Sequence.h"

namespace Korvane {

class PathFollower;
class SplineController;

/// The running crew of a level: spawns its followers in formation at the start of the track,
/// carries its anchor along the track once the level starts, turns horizontal drags into a
/// steering value, and raises "EndLevel" (track end reached) and "GameOver" (no follower
/// left) on the named event hub, each once. While it runs it traces a "crew" record once a
/// second of game time, and one more (with "end") for each end it raises.
class CrewController : public platform::Component {
    PLATFORM_OBJECT(CrewController, platform::Component)

    /// The track the crew runs on.
    platform::Ref<SplineController> spline;
    /// Template of one follower (a template path, or an object of the scene used as one);
    /// its root carries a PathFollower.
    platform::Ref<platform::SceneObject> followerPrefab;
    /// Followers spawned at the start.
    int32_t totGuys = 10;
    /// Lateral slots of the start formation.
    int32_t guysRow = 4;
    /// Pace divisor: the whole track takes track.step x point count x speed seconds.
    float speed = 0.1f;
    /// Normalized track time (0 start, 1 end); not clamped.
    float progress = 0.0f;
    /// True from the level start on; gates steering, progress and the end checks.
    bool moving = false;
    /// Steering range, world units either side.
    float maxOffsetX = 0.5f;

    /// Sets the crew and every follower running.
    void StartLevel();
    /// Followers dance; their win labels show one by one from 1 s on.
    void EndLevel();
    /// The point every moving follower is drawn to: the crew's position moved along its
    /// right axis by the steering value, clamped to +-maxMovement.
    platform::Vector3 getTarget(float maxMovement) const;
    /// Followers in the crew.
    int32_t getCrewSize() const;
    /// Followers in the crew whose tint (on the follower or below it) is set.
    int32_t getColoredGuys() const;
    /// The crew's own list, in order of joining (not a copy).
    std::vector<platform::Ref<PathFollower>>& GetGuys() { return guys; }
    const std::vector<platform::Ref<PathFollower>>& GetGuys() const { return guys; }
    /// A waiting character joins: parented under the crew (world pose kept), level with the
    /// first follower, running. Nothing for a missing follower; an empty crew, which has no
    /// first follower, gives it the crew's own progress.
    void AddGuy(PathFollower* guy);
    /// Takes `guy` out of the list (if there) and parents it next to the crew, world pose kept.
    void RemoveFromList(PathFollower* guy);
    /// RemoveFromList, then the follower's Crash.
    void RemoveGuy(PathFollower* guy);

    /// The followers' push apart, and where they write their poses so it stays current.
    CrewNeighbours& Neighbours() { return neighbours; }

    /// Steering value now, world units to the right (negative: left).
    float TotMovement() const { return totMovement; }
    /// Steering change measured this frame.
    float DeltaMovement() const { return deltaMovement; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;

private:
    void GuysShape();
    void UpdateGuys(float delta);
    void CheckMovement(PathFollower& guy);
    platform::Sequence LabelDelay(float time);
    void Steer();
    void EndChecks();
    void TraceCrew(const char* end) const;
    /// One error line naming this crew.
    void Report(const std::string& problem) const;

    std::vector<platform::Ref<PathFollower>> guys;
    CrewNeighbours neighbours;
    float totMovement = 0.0f;
    float deltaMovement = 0.0f;
    float startTapPosition = -1.0f;
    float prevTapPosition = -1.0f;
    /// Game time of the next "crew" record while running.
    double nextTrace_ = 0.0;
};

}  // namespace Korvane
