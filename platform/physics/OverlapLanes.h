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

/// What a sphere can learn of a block before reading its lanes, for sixteen blocks lane by
/// lane so that a sphere sorts them at the lanes' width. Lanes past the last block have an
/// infinite lowMin: no sphere reaches them.
struct alignas(64) OverlapBlockInfo {
    /// Bounds of the entries' bounds (lowMin..highMax) and the overlap of them all
    /// (highMin..lowMax, empty when they share no point).
    float lowMin[3][kOverlapLanes];
    float highMax[3][kOverlapLanes];
    float highMin[3][kOverlapLanes];
    float lowMax[3][kOverlapLanes];
    /// Upright blocks: the bounds of the segments' x and z, the highest of their lower ends,
    /// the lowest of their upper ends, the smallest radius, and the largest coordinate.
    float segMin[2][kOverlapLanes];
    float segMax[2][kOverlapLanes];
    float lowEndMax[kOverlapLanes];
    float highEndMin[kOverlapLanes];
    float minRadius[kOverlapLanes];
    float size[kOverlapLanes];
    /// -1 where every segment is upright.
    int32_t upright[kOverlapLanes];
    /// -1 where the block can be taken whole: upright, every lane an entry, none left out.
    int32_t whole[kOverlapLanes];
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

/// For each entry touching the sphere by the query path's bounds and shape tests: its
/// count, and r x unit(c - pos) where |c - pos| > 1e-5. `lanes` 4, 8 or 16 (taken only when
/// the processor runs it), 0 for the widest the processor runs. `info` summarizes the
/// `count` blocks sixteen at a time; `scratch` holds 2 x (`count` + 16).
void AccumulateOverlaps(const OverlapBlock* blocks, const OverlapBlockInfo* info, size_t count,
                        const OverlapSphere& s, uint32_t* scratch, OverlapLaneSums& out, int lanes);

/// The widest lane count the processor runs.
int WidestOverlapLanes();

}  // namespace platform::physics
