#pragma once

#include <memory>
#include <span>

#include "platform/render/Mesh.h"
#include "platform/render/RibbonPoint.h"

namespace platform {

/// Procedural meshes centred on the origin (the ribbon follows its points). Sizes below
/// 1e-4 are raised to it and segment counts clamped to 3..128, so no input gives NaNs.
class MeshBuilder {
public:
    /// Axis-aligned box of edge lengths `size`, 24 vertices with flat normals.
    static void Box(Mesh& mesh, const Vector3& size);
    /// UV sphere of `radius`.
    static void Sphere(Mesh& mesh, float radius, int segments = 16);
    /// Upright capsule: `height` from tip to tip (at least 2 * radius).
    static void Capsule(Mesh& mesh, float radius, float height, int segments = 16);
    /// Upright closed cylinder.
    static void Cylinder(Mesh& mesh, float radius, float height, int segments = 16);
    /// Horizontal grid facing +y, `width` along x and `depth` along z.
    static void Plane(Mesh& mesh, float width, float depth, int subdivisions = 1);
    /// Vertical quad facing -z (towards a camera looking along +z), `width` x `height`.
    static void Quad(Mesh& mesh, float width, float height);
    /// A strip `width` wide through `points`; u runs across 0..1, v along the path in
    /// units of `uvLength`. Fewer than two points gives an empty mesh.
    static void Ribbon(Mesh& mesh, std::span<const RibbonPoint> points, float width,
                       float uvLength = 1.0f);

    /// A new mesh built by one of the above.
    static std::unique_ptr<Mesh> Make(Mesh::PRIMITIVE primitive,
                                      const Vector3& size = Vector3::One(), int segments = 16);
};

}  // namespace platform
