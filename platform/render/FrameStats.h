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
    /// Batches drawn into the sun's shadow map.
    uint32_t shadowCasterBatches = 0;
    /// Texels along each side of the sun's shadow map (0: none drawn).
    uint32_t shadowMapSize = 0;
    /// Samples per pixel of the frame (1: no multisampling).
    uint32_t samples = 0;
    /// Renderers left out by frustum culling.
    uint32_t culled = 0;
    /// Milliseconds from the start of the frame until it was handed to the driver: building
    /// the draw lists and issuing every GL call (the driver's own work inside them included).
    double cpuMilliseconds = 0.0;
    /// Of cpuMilliseconds, laying out the UI and drawing it.
    double uiMilliseconds = 0.0;
    /// Of cpuMilliseconds, the time spent inside glDraw* calls and the copies that resolve
    /// the multisampled frame. A software rasteriser (llvmpipe) shades vertices and bins
    /// triangles there, and finishes what was drawn before a copy; a GPU driver returns at
    /// once.
    double drawCallMilliseconds = 0.0;
    /// cpuMilliseconds minus drawCallMilliseconds: the engine's own submission work.
    double SubmitMilliseconds() const { return cpuMilliseconds - drawCallMilliseconds; }
};

}  // namespace platform
