/*
 * Turns a primitive description into triangle arrays, or validates arrays supplied by data or
 * code, and keeps the bounds and version in step with them. OnLoaded() picks the route: Rebuild()
 * hands a named primitive to MeshBuilder, and Apply() checks arrays given directly. Apply() either
 * accepts the arrays and computes their box or empties the mesh, so indices that passed it can be
 * followed without range checks until the arrays change again.
 */
#include "platform/render/Mesh.h"

#include <cmath>
#include <string>

#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/render/MeshBuilder.h"

namespace platform {

// Reads `size` differently for each shape. Round shapes take x as a diameter and halve it, so a
// cylinder of size (2, 3, 2) gets radius 1 and height 3, and its z is ignored.
void Mesh::Rebuild() {
    switch (primitive) {
        case PRIMITIVE::NONE:
            return;
        case PRIMITIVE::BOX:
            MeshBuilder::Box(*this, size);
            return;
        case PRIMITIVE::SPHERE:
            MeshBuilder::Sphere(*this, size.x * 0.5f, segments);
            return;
        case PRIMITIVE::CAPSULE:
            MeshBuilder::Capsule(*this, size.x * 0.5f, size.y, segments);
            return;
        case PRIMITIVE::CYLINDER:
            MeshBuilder::Cylinder(*this, size.x * 0.5f, size.y, segments);
            return;
        case PRIMITIVE::PLANE:
            // A plane lies in xz, so its depth comes from size.z and size.y has no effect; the
            // quad below stands in xy and uses size.y instead.
            MeshBuilder::Plane(*this, size.x, size.z, segments);
            return;
        case PRIMITIVE::QUAD:
            MeshBuilder::Quad(*this, size.x, size.y);
            return;
    }
}

// Runs its checks from cheap to costly and reports just the first problem. Returns false when the
// mesh had to be emptied.
bool Mesh::Apply() {
    const size_t n = vertices.size();
    std::string problem;
    if (normals.size() != n || uv.size() != n) {
        problem = "normals and uv must have one entry per vertex (" + std::to_string(n) +
                  " vertices, " + std::to_string(normals.size()) + " normals, " +
                  std::to_string(uv.size()) + " uv)";
    } else if (indices.size() % 3 != 0) {
        problem = "index count " + std::to_string(indices.size()) + " is not a multiple of 3";
    } else {
        for (size_t i = 0; i < indices.size(); ++i) {
            // Valid indices run from 0 to n - 1: with 4 vertices, index 4 already fails. With no
            // vertices, any index fails, and the message prints 0 because n - 1 would wrap around
            // in an unsigned type.
            if (indices[i] >= n) {
                problem = "index " + std::to_string(i) + " is " + std::to_string(indices[i]) +
                          ", past the last vertex " + std::to_string(n == 0 ? 0 : n - 1);
                break;
            }
        }
    }
    // Positions are scanned only if the layout passed. One NaN or infinite coordinate would spoil
    // the bounds computed below.
    if (problem.empty()) {
        for (size_t i = 0; i < n; ++i) {
            const Vector3& p = vertices[i];
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
                problem = "vertex " + std::to_string(i) + " is not finite";
                break;
            }
        }
    }
    // Raised on failure too, so a holder of a copy that compares versions notices that the mesh
    // was emptied.
    ++version_;
    if (!problem.empty()) {
        Console::Error("Mesh '" + (AssetPath().empty() ? Name() : AssetPath()) + "': " + problem +
                       "; the mesh is emptied");
        // All four arrays go together, which leaves a consistent empty mesh with matching lengths
        // and no dangling indices.
        vertices.clear();
        normals.clear();
        uv.clear();
        indices.clear();
        bounds_ = Bounds();
        return false;
    }
    // An empty mesh is valid and returns true. It must leave here because the code below reads
    // vertices[0].
    if (n == 0) {
        bounds_ = Bounds();
        return true;
    }
    // Starting from the first vertex rather than zero keeps the origin out of the box: x values of
    // 2 and 5 give 2..5, not 0..5.
    Vector3 mn = vertices[0], mx = vertices[0];
    for (const Vector3& p : vertices) {
        mn = Vector3::Min(mn, p);
        mx = Vector3::Max(mx, p);
    }
    bounds_.SetMinMax(mn, mx);
    return true;
}

// A named primitive takes precedence over arrays in the data. Apply()'s result can be dropped here
// because a failure has already been logged and the mesh emptied.
void Mesh::OnLoaded() {
    if (primitive != PRIMITIVE::NONE) {
        Rebuild();
    } else {
        Apply();
    }
}

// The bounds and version are not listed, as Apply() derives them from the arrays.
void Mesh::Reflect(Reflector<Mesh>& r) {
    r.Field("primitive", &Mesh::primitive, "built by OnLoaded() / Rebuild() when not NONE")
        .Field("size", &Mesh::size,
               "box: edge lengths. Sphere: x diameter. Capsule, cylinder: x diameter, y height. "
               "Plane (xz) and quad (xy): x and z (or y) extents")
        .Field("segments", &Mesh::segments,
               "segments around (sphere, capsule, cylinder) or per side (plane); 3..128")
        .Field("vertices", &Mesh::vertices, "vertex positions in local space")
        .Field("normals", &Mesh::normals, "one unit normal per vertex")
        .Field("uv", &Mesh::uv, "one texture coordinate per vertex")
        .Field("indices", &Mesh::indices, "triangle list into the vertex arrays");
}

}  // namespace platform

// A new PRIMITIVE value needs a name here and a case in Rebuild().
PLATFORM_REGISTER_TYPE(platform::Mesh)
PLATFORM_REGISTER_ENUM(platform::Mesh::PRIMITIVE, {"None", platform::Mesh::PRIMITIVE::NONE},
                       {"Box", platform::Mesh::PRIMITIVE::BOX},
                       {"Sphere", platform::Mesh::PRIMITIVE::SPHERE},
                       {"Capsule", platform::Mesh::PRIMITIVE::CAPSULE},
                       {"Cylinder", platform::Mesh::PRIMITIVE::CYLINDER},
                       {"Plane", platform::Mesh::PRIMITIVE::PLANE},
                       {"Quad", platform::Mesh::PRIMITIVE::QUAD})
