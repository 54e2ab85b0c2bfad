/*
 * Turns the vertex and index arrays of a collider into checked mesh data and hands it to physics.
 * Rebuild, reached from SetMesh or from a stale OnEnable, replaces the owned data, raises the
 * revision and asks the world to resync; Params then describes the current build.
 */
#include "platform/physics/MeshCollider.h"

#include <string>

#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/physics/MeshShapeData.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/Engine.h"

namespace platform {

// Defined here because the header only declares MeshShapeData, and unique_ptr needs the complete
// type to delete it.
MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(std::span<const Vector3> newVertices,
                           std::span<const int32_t> newIndices) {
    vertices.assign(newVertices.begin(), newVertices.end());
    indices.assign(newIndices.begin(), newIndices.end());
    Rebuild();
}

void MeshCollider::Rebuild() {
    std::unique_ptr<MeshShapeData> built;
    // An empty mesh is one not set yet: it stays out of the world without complaint.
    if (!vertices.empty() || !indices.empty()) built = BuildChecked();
    // The world still holds the old data until it syncs; keep it alive until then.
    std::swap(mesh_, built);
    ++revision_;
    if (Engine* engine = Engine::TryCurrent()) {
        if (PhysicsWorld* world = engine->FindSystem<PhysicsWorld>()) world->Resync(*this);
    }
}

std::unique_ptr<MeshShapeData> MeshCollider::BuildChecked() const {
    int32_t dropped = 0;
    auto built = std::make_unique<MeshShapeData>(vertices, indices, dropped);
    if (dropped > 0 || built->TriangleCount() == 0) {
        // The total rounds up to count an incomplete last triangle: 7 indices give (7 + 2) / 3 =
        // 3.
        Console::Error("MeshCollider on '" + Owner().Name() + "': " + std::to_string(dropped) +
                       " of " + std::to_string((indices.size() + 2) / 3) +
                       " triangles left out (degenerate, non-finite or out-of-range vertices, "
                       "bad indices)" +
                       (built->TriangleCount() == 0 ? "; no usable triangle remains" : ""));
    }
    // Returned even with no triangle left, so that OnEnable finds matching sizes and does not
    // build and log again.
    return built;
}

int32_t MeshCollider::TriangleCount() const {
    return mesh_ ? mesh_->TriangleCount() : 0;
}

ShapeParams MeshCollider::Params() const {
    ShapeParams p;
    p.kind = ShapeKind::Mesh;
    // Still owned by the collider, and null for an empty mesh; the next Rebuild frees it.
    p.mesh = mesh_.get();
    p.meshRevision = revision_;
    return p;
}

void MeshCollider::OnEnable() {
    // Compares sizes only: moving a vertex in place needs an explicit Rebuild.
    const bool stale = mesh_ ? !mesh_->BuiltFrom(vertices.size(), indices.size())
                             : !vertices.empty() || !indices.empty();
    if (stale) Rebuild();
    Collider::OnEnable();
}

void MeshCollider::Reflect(Reflector<MeshCollider>& r) {
    r.Field("vertices", &MeshCollider::vertices,
            "vertices in the object's local frame, before its scale")
        .Field("indices", &MeshCollider::indices, "three vertex indices per triangle");
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::MeshCollider)
