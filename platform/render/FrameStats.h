#pragma once

#include <cstdint>

namespace platform {

/// What the last rendered frame cost.
struct FrameStats {
    /// Draw calls issued (every glDraw* call).
    uint32_t drawCalls = 0;
    /// Draw calls spent on characters: skinned-mesh batches and blob shadows.
    uint32_t crowdDrawCalls = 0;
    /// Instanced batches of the scene passes.
    uint32_t batches = 0;
    /// Objects drawn (instances over every batch).
    uint32_t instances = 0;
    /// Triangles submitted.
    uint64_t triangles = 0;
    /// Renderers left out by frustum culling.
    uint32_t culled = 0;
    /// CPU milliseconds spent building and submitting the frame (not waiting for the GPU).
    double cpuMilliseconds = 0.0;
};

}  // namespace platform
