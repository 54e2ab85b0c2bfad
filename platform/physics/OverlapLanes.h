#pragma once

#include <cstddef>
#include <cstdint>

// The inner loop of OverlapBatch: many colliders against one sphere, sixteen to a block.
namespace platform::physics {

/// Spheres and capsules lane by lane: what the query path's shape test reads, then their
/// objects' positions. Padding and entries left out of a sum have an infinite lower x bound:
/// no sphere reaches them.
constexpr int kOverlapLanes = 16;
struct alignas(64) OverlapBlock {
    float min[3][kOverlapLanes];
    float max[3][kOverlapLanes];
    float a[3][kOverlapLanes];
    float ab[3][kOverlapLanes];
    float len2[kOverlapLanes];
    float radius[kOverlapLanes];
    float pos[3][kOverlapLanes];
};

/// Blocks summarized together, so that a sphere can decide for all of them at once.
constexpr size_t kOverlapGroup = 16;

/// What a sphere can learn of a whole block (or group of blocks) before reading its lanes.
struct OverlapBlockInfo {
    /// Bounds of the entries' bounds (lowMin..highMax) and the overlap of them all
    /// (highMin..lowMax, empty when they do not share a point).
    float lowMin[3];
    float highMax[3];
    float highMin[3];
    float lowMax[3];
    /// Upright blocks: the bounds of the segments' x and z, the highest of their lower ends
    /// and the lowest of their upper ends, and the smallest radius.
    float segMin[3];
    float segMax[3];
    float lowEndMax;
    float highEndMin;
    float minRadius;
    /// All lanes hold entries, none left out: eligible to be taken whole.
    bool full;
    /// Every segment upright (no x or z part).
    bool upright;
};

/// One sphere as the loop reads it.
struct OverlapSphere {
    float lo[3];
    float hi[3];
    float c[3];
    float r;
};

/// Sums and counts per lane, added up in one fixed order afterwards, so that every lane
/// width gives the same result to the bit.
struct OverlapLaneSums {
    float sum[3][kOverlapLanes];
    int32_t count[kOverlapLanes];
};

/// The summary of summaries `from`..`to`.
OverlapBlockInfo MergeOverlapInfo(const OverlapBlockInfo* from, const OverlapBlockInfo* to);

/// For each entry touching the sphere by the query path's bounds and shape tests: its
/// count, and r x unit(c - pos) where |c - pos| > 1e-5. `lanes` 4, 8 or 16 (taken only when
/// the processor runs it), 0 for the widest the processor runs. `info` summarizes each of
/// the `count` blocks, `groups` each kOverlapGroup of them; `scratch` holds 2 x `count`.
void AccumulateOverlaps(const OverlapBlock* blocks, const OverlapBlockInfo* info,
                        const OverlapBlockInfo* groups, size_t count, const OverlapSphere& s,
                        uint32_t* scratch, OverlapLaneSums& out, int lanes);

/// The widest lane count the processor runs.
int WidestOverlapLanes();

}  // namespace platform::physics
