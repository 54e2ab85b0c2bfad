/*
 * Turns a level's areas into a steering line by dynamic programming over a grid of track samples
 * and sideways lanes. Each cell is first priced by what a crew centred there would touch; a
 * forward pass then accumulates the cheapest way to reach each cell, and a walk back from the
 * cheapest final lane writes the offsets. At reads those offsets between samples, so both
 * functions must agree on the same kSamples spacing.
 */
#include "app/crewrun/BotPlan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace crewrun {

// Blends the two neighbouring samples: 0.50125 gives u = 200.5, the mean of offsets 200 and 201.
// Capping i at kSamples - 1 lets at = 1 read the last offset with s = 1 instead of running past
// the end.
float BotPlan::At(float at) const {
    if (offsets.empty()) return 0.0f;
    const float u = std::clamp(at, 0.0f, 1.0f) * float(kSamples);
    const int i = std::min(int(u), kSamples - 1);
    const float s = u - float(i);
    return offsets[size_t(i)] * (1.0f - s) + offsets[size_t(i) + 1] * s;
}

BotPlan PlanRun(const BotLayout& layout, BotMode mode, float halfWidth,
                std::optional<PlanStart> from, bool aimMiddle) {
    // Candidate steering values every 0.1 units across the range; a shortest path through
    // them (cost per sample plus a cost for moving) gives a smooth, feasible line.
    const float range = std::isfinite(layout.maxOffsetX)
                            ? std::clamp(layout.maxOffsetX, 0.1f, kMaxPlanRange)
                            : kMaxPlanRange;
    // Lanes 0.1 apart, at most 401 of them: a wider range gets coarser lanes.
    const int lanes = std::clamp(int(std::round(range * 2.0f / 0.1f)) + 1, 2, 401);
    // Lane 0 is -range and the last lane +range; with range 3 there are 61 lanes and lane 30 is
    // the middle.
    auto laneValue = [&](int k) { return -range + 2.0f * range * float(k) / float(lanes - 1); };
    const int n = BotPlan::kSamples + 1;
    // Followers lag behind the target: areas count a little before they start.
    const float lead = layout.trackLength > 0 ? 3.0f / layout.trackLength : 0.0f;

    // One row of lanes per sample, so cell (i, k) sits at i * lanes + k; best and back share this
    // layout.
    std::vector<float> cost(size_t(n) * size_t(lanes), 0.0f);
    for (int i = 0; i < n; ++i) {
        const float at = float(i) / float(BotPlan::kSamples);
        for (int k = 0; k < lanes; ++k) {
            const float y = laneValue(k);
            float c = 0.02f * std::abs(y);  // keep to the middle when nothing matters
            for (const BotLayout::Area& a : layout.areas) {
                // An area is charged at each sample it spans, so a long one weighs more in total
                // than a short one.
                if (at < a.at0 - lead || at > a.at1) continue;
                const float overlap = std::max(
                    0.0f, std::min(y + halfWidth, a.side1) - std::max(y - halfWidth, a.side0));
                // The share of the area's width the crew sweeps; the 0.01 floor avoids dividing by
                // zero for an area without width.
                const float covered = overlap / std::max(a.side1 - a.side0, 0.01f);
                const bool good =
                    a.kind == BotLayout::Kind::ColorPool || a.kind == BotLayout::Kind::Pickup;
                const bool wanted =
                    mode == BotMode::Win ? good : a.kind == BotLayout::Kind::Obstacle;
                const float weight = a.kind == BotLayout::Kind::Pickup     ? 2.0f
                                     : a.kind == BotLayout::Kind::Obstacle ? 12.0f
                                                                           : 6.0f;
                // A wanted area charges for the part missed, an unwanted one its full weight at
                // the slightest touch plus more for depth. In Win mode a half-covered pool costs 6
                // * 0.5 = 3, while overlapping an obstacle by 0.5 costs 12 * 1.5 = 18.
                if (wanted) {
                    c += weight * (1.0f - std::min(covered, 1.0f));
                    if (aimMiddle && mode == BotMode::Win) {
                        const float middle = std::clamp((a.side0 + a.side1) * 0.5f, -range, range);
                        // At most 0.3 of the weight, reached one halfWidth off the middle, so this
                        // mainly decides between lanes that cover the area about equally.
                        c += weight * 0.3f * std::min(std::abs(y - middle) / halfWidth, 1.0f);
                    }
                } else if (!good || mode == BotMode::Crash)
                    c += weight * (overlap > 0.0f ? 1.0f + overlap : 0.0f);
            }
            cost[size_t(i) * size_t(lanes) + size_t(k)] = c;
        }
    }

    // Steering moves at most this many lanes per sample, so the crew can follow.
    const int maxStep = std::max(1, lanes / 12);
    std::vector<float> best(cost.size(), std::numeric_limits<float>::infinity());
    std::vector<int> back(cost.size(), 0);
    int startLane = lanes / 2;
    int first = 0;  // the sample the path starts at
    if (from) {
        // Non-finite start values fall back to 0 before the integer conversions below.
        const float at = std::isfinite(from->at) ? std::clamp(from->at, 0.0f, 1.0f) : 0.0f;
        first = std::min(int(at * float(BotPlan::kSamples)), BotPlan::kSamples);
        const float v = std::isfinite(from->value) ? std::clamp(from->value, -range, range) : 0.0f;
        // Rounds to the nearest lane: value 0.5 with range 3 and 61 lanes gives 3.5 / 6 * 60 =
        // lane 35.
        startLane = std::clamp(int(std::round((v + range) / (2.0f * range) * float(lanes - 1))), 0,
                               lanes - 1);
    }
    // Other starting lanes cost 100 extra rather than being forbidden, so the path begins
    // elsewhere only if that saves more than 100.
    for (int k = 0; k < lanes; ++k)
        best[size_t(first) * size_t(lanes) + size_t(k)] =
            cost[size_t(first) * size_t(lanes) + size_t(k)] + (k == startLane ? 0.0f : 100.0f);
    for (int i = first + 1; i < n; ++i) {
        for (int k = 0; k < lanes; ++k) {
            float b = std::numeric_limits<float>::infinity();
            int bj = k;
            for (int j = std::max(0, k - maxStep); j <= std::min(lanes - 1, k + maxStep); ++j) {
                const float v = best[size_t(i - 1) * size_t(lanes) + size_t(j)] +
                                0.01f * float(std::abs(j - k));
                // The strict comparison keeps the lowest-numbered lane on a tie.
                if (v < b) {
                    b = v;
                    bj = j;
                }
            }
            best[size_t(i) * size_t(lanes) + size_t(k)] =
                b + cost[size_t(i) * size_t(lanes) + size_t(k)];
            back[size_t(i) * size_t(lanes) + size_t(k)] = bj;
        }
    }
    // The final lane is free: whichever has the lowest total wins.
    int k = 0;
    for (int j = 1; j < lanes; ++j)
        if (best[size_t(n - 1) * size_t(lanes) + size_t(j)] <
            best[size_t(n - 1) * size_t(lanes) + size_t(k)])
            k = j;
    BotPlan plan;
    plan.offsets.assign(size_t(n), 0.0f);
    // back holds the lane used one sample earlier, so the path can only be recovered from its end.
    for (int i = n - 1; i >= first; --i) {
        plan.offsets[size_t(i)] = laneValue(k);
        k = back[size_t(i) * size_t(lanes) + size_t(k)];
    }
    // Samples before the start were never planned; they repeat the first planned value so At works
    // over the whole track.
    for (int i = 0; i < first; ++i)
        plan.offsets[size_t(i)] = plan.offsets[size_t(first)];
    return plan;
}

}  // namespace crewrun
