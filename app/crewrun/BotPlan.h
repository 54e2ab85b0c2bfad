#pragma once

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

/// Plans a run: through colour pools and pick-ups, clear of obstacles and fresh water
/// (Win), or the other way round (Crash). `halfWidth` is how far the crew spreads sideways
/// around its steering target.
BotPlan PlanRun(const BotLayout& layout, BotMode mode, float halfWidth = 1.3f);

}  // namespace crewrun
