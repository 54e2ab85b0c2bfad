#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"

namespace platform {

/// Coarser copies of the round primitives (sphere, capsule, cylinder) for objects that cover
/// few pixels. A 16-segment sphere is 512 triangles whether it fills the screen or is an eye
/// four pixels wide, and a software rasteriser sets every one of them up on the calling
/// thread. The copies keep the primitive's size; only the segments around drop, to what keeps
/// the outline within a fraction of a pixel of the round shape.
class MeshDetail {
public:
    /// Farthest the outline of a copy may stray from the true circle, in pixels: about what an
    /// edge without multisampling is off by anyway.
    static constexpr float kTolerancePixels = 1.0f;
    /// Fewest segments a copy gets.
    static constexpr int kMinSegments = 6;

    /// Segments around that keep a circle `radiusPixels` across-half within the tolerance,
    /// from a fixed ladder (6, 8, 12, 16, 24, ...) so copies are few; never more than
    /// `segments`. A radius that is not finite and positive keeps `segments`.
    static int SegmentsFor(float radiusPixels, int segments);
    /// Radius of the round part in the mesh's own units, or 0 when `mesh` is not a sphere,
    /// capsule or cylinder primitive.
    static float RoundRadius(const Mesh& mesh);

    /// `mesh` with `segments` around: `mesh` itself when that is not fewer than its own, when
    /// it is not a round primitive, or when its arrays no longer have the counts its fields
    /// build (code changed them); otherwise a copy made on first use and kept.
    const Mesh& Get(const Mesh& mesh, int segments);
    /// Copies held.
    size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        const Mesh* source = nullptr;
        Mesh::PRIMITIVE primitive = Mesh::PRIMITIVE::NONE;
        Vector3 size;
        int sourceSegments = 0;
        size_t sourceIndices = 0;
        int segments = 0;
        // Null when the source's arrays are not its primitive's: drawn as they are.
        std::unique_ptr<Mesh> mesh;
        bool SameFields(const Mesh& m) const;
    };
    std::vector<Entry> entries_;
    size_t last_ = 0;
};

}  // namespace platform
