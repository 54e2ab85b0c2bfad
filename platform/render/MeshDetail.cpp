#include "platform/render/MeshDetail.h"

#include <array>
#include <cmath>
#include <iterator>
#include <string>

#include "platform/render/MeshBuilder.h"

namespace platform {

namespace {

constexpr int kLadder[] = {6, 8, 12, 16, 24, 32, 48, 64, 96, 128};
// A scene that keeps replacing its meshes would otherwise grow the copies without end.
constexpr size_t kMaxEntries = 256;

bool Round(Mesh::PRIMITIVE p) {
    return p == Mesh::PRIMITIVE::SPHERE || p == Mesh::PRIMITIVE::CAPSULE ||
           p == Mesh::PRIMITIVE::CYLINDER;
}

}  // namespace

int MeshDetail::SegmentsFor(float radiusPixels, int segments) {
    if (!std::isfinite(radiusPixels) || !(radiusPixels > 0.0f)) return segments;
    // A chord of a circle of radius r strays r(1 - cos(pi / n)) from it at its middle, so n
    // segments do up to the radius below; worked out once rather than per renderer.
    static const auto kLargest = [] {
        std::array<float, std::size(kLadder)> r{};
        for (size_t i = 0; i < r.size(); ++i)
            r[i] =
                kTolerancePixels / (1.0f - std::cos(3.14159265f / static_cast<float>(kLadder[i])));
        return r;
    }();
    for (size_t i = 0; i < kLargest.size(); ++i) {
        if (radiusPixels <= kLargest[i]) return kLadder[i] < segments ? kLadder[i] : segments;
    }
    return segments;
}

float MeshDetail::RoundRadius(const Mesh& mesh) {
    return Round(mesh.primitive) ? std::fabs(mesh.size.x) * 0.5f : 0.0f;
}

bool MeshDetail::Entry::SameFields(const Mesh& m) const {
    return primitive == m.primitive && size == m.size && sourceSegments == m.segments;
}

const Mesh& MeshDetail::Get(const Mesh& mesh, int segments) {
    if (!Round(mesh.primitive) || segments >= mesh.segments) return mesh;
    // Most lookups repeat the last one: the renderers of a crowd come in a row.
    if (last_ < entries_.size()) {
        const Entry& e = entries_[last_];
        if (e.source == &mesh && e.segments == segments && e.SameFields(mesh) &&
            e.sourceIndices == mesh.indices.size())
            return e.mesh ? *e.mesh : mesh;
    }
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.source != &mesh || e.segments != segments) continue;
        // The same address may hold another mesh by now, or the same one rebuilt.
        if (!e.SameFields(mesh)) {
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
        if (e.sourceIndices != mesh.indices.size()) return mesh;
        last_ = i;
        return e.mesh ? *e.mesh : mesh;
    }
    if (entries_.size() >= kMaxEntries) entries_.clear();
    Entry e;
    e.source = &mesh;
    e.primitive = mesh.primitive;
    e.size = mesh.size;
    e.sourceSegments = mesh.segments;
    e.sourceIndices = mesh.indices.size();
    e.segments = segments;
    // Arrays changed by code after the primitive was built are drawn as they are.
    const auto reference = MeshBuilder::Make(mesh.primitive, mesh.size, mesh.segments);
    if (reference->indices.size() == mesh.indices.size() &&
        reference->vertices.size() == mesh.vertices.size()) {
        e.mesh = MeshBuilder::Make(mesh.primitive, mesh.size, segments);
        e.mesh->Name(mesh.Name() + " (" + std::to_string(segments) + " segments)");
    }
    entries_.push_back(std::move(e));
    last_ = entries_.size() - 1;
    const Entry& added = entries_.back();
    return added.mesh ? *added.mesh : mesh;
}

}  // namespace platform
