#pragma once

#include <optional>
#include <vector>

#include "app/crewrun/BotLayout.h"

namespace crewrun {

enum class BotMode { Win, Crash };

/// Where the autopilot wants the crew across the track, sampled along it: the steering
/// value for each track fraction, within the crew's steering range.
struct BotPlan {
    static constexpr int kSamples = 400;
    std::vector<float> offsets;  // kSamples + 1 values, track fraction i / kSamples

    /// The planned steering value at track fraction `at` (clamped to 0..1).
    float At(float at) const;
};

/// Where a plan made during the run starts: the track fraction and the steering value there.
struct PlanStart {
    float at = 0.0f;
    float value = 0.0f;
};

/// Plans a run: through colour pools and pick-ups, clear of obstacles and fresh water
/// (Win), or the other way round (Crash). `halfWidth` is how far the crew spreads sideways
/// around its steering target. Without `from` the plan starts in the middle at the start;
/// with it, the plan holds `from.value` up to `from.at` and goes on from there. At most
/// kMaxPlanRange each side and 401 lanes across are planned, so the cost stays bounded
/// whatever the level says. With `aimMiddle` (Win only) the plan also steers the crew's
/// middle toward each pool's and pick-up's middle, so a narrow one is met by the crew's
/// thick rather than its edge.
BotPlan PlanRun(const BotLayout& layout, BotMode mode, float halfWidth = 1.3f,
                std::optional<PlanStart> from = std::nullopt, bool aimMiddle = false);

/// The widest steering range the planner considers, world units each side of the middle.
inline constexpr float kMaxPlanRange = 50.0f;

}  // namespace crewrun
