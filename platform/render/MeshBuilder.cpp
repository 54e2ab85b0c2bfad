/*
 * Generates vertices, normals, texture coordinates and triangle indices for simple solids, flat
 * grids and ribbons. Each shape method empties the mesh it is given, appends vertices and faces,
 * turns the triangles to match the normals and ends with Apply; a ribbon with too few points goes
 * straight to Apply. The turning pass reads the finished arrays, so it has to come after the last
 * vertex and index. Spheres and capsules share one ring generator.
 */
#include "platform/render/MeshBuilder.h"

#include <cmath>

#include "platform/math/MathFunctions.h"

namespace platform {

namespace {

constexpr float kMinSize = 1e-4f;

// NaN, infinity, zero and negative values all become the minimum, so a size of -2 gives 1e-4 and
// not a mirrored shape. Callers may divide by the result.
float Positive(float v) {
    return std::isfinite(v) && v > kMinSize ? v : kMinSize;
}
int Segments(int s) {
    return Math::Clamp(s, 3, 128);
}

void Clear(Mesh& m) {
    m.vertices.clear();
    m.normals.clear();
    m.uv.clear();
    m.indices.clear();
}

uint32_t AddVertex(Mesh& m, const Vector3& p, const Vector3& n, const Vector2& t) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(t);
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

// Splits the quad along the diagonal from a to c. The corners must follow each other around the
// edge, in either direction; a crossed order would make the two triangles overlap.
void AddQuad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// Builders only say which vertices form a face; this pass turns every triangle so that it
// is clockwise seen from the side its vertex normals point to.
void FixWinding(Mesh& m) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vector3& a = m.vertices[m.indices[i]];
        const Vector3& b = m.vertices[m.indices[i + 1]];
        const Vector3& c = m.vertices[m.indices[i + 2]];
        const Vector3 n =
            m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
        // The cross product tells which side the triangle faces, and swapping two corners reverses
        // it. In Quad, corners 0, 1, 2 give a product along +z while the normals point to -z, so
        // the order becomes 0, 2, 1. A product of zero leaves the triangle as it is.
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), n) < 0.0f) {
            std::swap(m.indices[i + 1], m.indices[i + 2]);
        }
    }
}

// Latitude rings from the south pole to the north pole; rings below the equator are moved
// down by `stretch`, those above moved up, which turns a sphere into a capsule.
void Rings(Mesh& m, float radius, float stretch, int segments, float vBottom, float vTop) {
    const int around = Segments(segments);
    const int half = Math::Max(2, around / 2);
    // A sphere has one equator ring; a capsule needs two, one at each end of its straight wall.
    // With 16 segments half is 8, giving 17 or 18 rings. The count must match what the two loops
    // below push.
    const int rings = stretch > 0.0f ? 2 * half + 2 : 2 * half + 1;
    std::vector<float> lat;
    std::vector<float> shift;
    for (int i = 0; i <= half; ++i) {
        lat.push_back(-90.0f + 90.0f * static_cast<float>(i) / static_cast<float>(half));
        shift.push_back(-stretch);
    }
    // Without stretch the equator is already in the list from the first loop, and repeating it
    // would add a band of zero height.
    for (int i = stretch > 0.0f ? 0 : 1; i <= half; ++i) {
        lat.push_back(90.0f * static_cast<float>(i) / static_cast<float>(half));
        shift.push_back(stretch);
    }
    const float totalHeight = 2.0f * (radius + stretch);
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (int r = 0; r < rings; ++r) {
        const float phi = lat[static_cast<size_t>(r)] * Math::kDeg2Rad;
        const float y = std::sin(phi);
        const float ring = std::cos(phi);
        // The extra column at s == around lies on the first one but has u = 1 instead of 0, so the
        // last faces do not run the texture backwards.
        for (int s = 0; s <= around; ++s) {
            const float theta =
                2.0f * Math::kPi * static_cast<float>(s) / static_cast<float>(around);
            const Vector3 n(ring * std::cos(theta), y, ring * std::sin(theta));
            const Vector3 p = n * radius + Vector3(0, shift[static_cast<size_t>(r)], 0);
            // Height maps linearly to v. With radius 0.5 and stretch 0.5 the total height is 2, so
            // the lower equator at y = -0.5 lies a quarter of the way from vBottom to vTop.
            const float v = vBottom + (vTop - vBottom) * ((p.y + totalHeight * 0.5f) / totalHeight);
            AddVertex(m, p, n, {static_cast<float>(s) / static_cast<float>(around), v});
        }
    }
    const uint32_t stride = static_cast<uint32_t>(around + 1);
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < around; ++s) {
            const uint32_t a = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
            AddQuad(m, a, a + stride, a + stride + 1, a + 1);
        }
    }
}

}  // namespace

void MeshBuilder::Box(Mesh& m, const Vector3& sizeIn) {
    Clear(m);
    const Vector3 h(Positive(sizeIn.x) * 0.5f, Positive(sizeIn.y) * 0.5f,
                    Positive(sizeIn.z) * 0.5f);
    const Vector3 normals[6] = {Vector3::Right(), Vector3::Left(),    Vector3::Up(),
                                Vector3::Down(),  Vector3::Forward(), Vector3::Back()};
    for (const Vector3& n : normals) {
        // The tangent must not be parallel to the normal: Up on the top or bottom face would make
        // the cross product zero and collapse the face.
        const Vector3 u = std::fabs(n.y) > 0.5f ? Vector3::Right() : Vector3::Up();
        const Vector3 v = Vector3::Cross(n, u);
        const Vector3 c = Vector3::Scale(n, h);
        const Vector3 hu = Vector3::Scale(u, h), hv = Vector3::Scale(v, h);
        const uint32_t a = AddVertex(m, c - hu - hv, n, {0, 0});
        const uint32_t b = AddVertex(m, c + hu - hv, n, {1, 0});
        const uint32_t cc = AddVertex(m, c + hu + hv, n, {1, 1});
        const uint32_t d = AddVertex(m, c - hu + hv, n, {0, 1});
        AddQuad(m, a, b, cc, d);
    }
    FixWinding(m);
    m.Apply();
}

void MeshBuilder::Sphere(Mesh& m, float radius, int segments) {
    Clear(m);
    Rings(m, Positive(radius), 0.0f, segments, 0.0f, 1.0f);
    FixWinding(m);
    m.Apply();
}

void MeshBuilder::Capsule(Mesh& m, float radius, float height, int segments) {
    Clear(m);
    const float r = Positive(radius);
    // Half the length of the straight wall: height 2 and radius 0.5 leave 0.5. A height below
    // twice the radius gives 0, which makes a sphere.
    const float stretch = Math::Max(0.0f, Positive(height) * 0.5f - r);
    Rings(m, r, stretch > kMinSize ? stretch : 0.0f, segments, 0.0f, 1.0f);
    FixWinding(m);
    m.Apply();
}

void MeshBuilder::Cylinder(Mesh& m, float radius, float height, int segments) {
    Clear(m);
    const float r = Positive(radius);
    const float hh = Positive(height) * 0.5f;
    const int around = Segments(segments);
    const uint32_t side = static_cast<uint32_t>(m.vertices.size());
    for (int s = 0; s <= around; ++s) {
        const float t = 2.0f * Math::kPi * static_cast<float>(s) / static_cast<float>(around);
        const Vector3 n(std::cos(t), 0, std::sin(t));
        const float u = static_cast<float>(s) / static_cast<float>(around);
        // Bottom and top vertices alternate, so step s owns side + 2s and side + 2s + 1; the face
        // loop relies on this.
        AddVertex(m, n * r + Vector3(0, -hh, 0), n, {u, 0});
        AddVertex(m, n * r + Vector3(0, hh, 0), n, {u, 1});
    }
    for (int s = 0; s < around; ++s) {
        const uint32_t a = side + static_cast<uint32_t>(s) * 2;
        AddQuad(m, a, a + 1, a + 3, a + 2);
    }
    // The caps have rim vertices of their own because their normals point along the axis; sharing
    // the side's vertices would blur the edge in shading.
    for (const float y : {-hh, hh}) {
        const Vector3 n(0, y > 0 ? 1.0f : -1.0f, 0);
        const uint32_t centre = AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
        for (int s = 0; s <= around; ++s) {
            const float t = 2.0f * Math::kPi * static_cast<float>(s) / static_cast<float>(around);
            AddVertex(m, {std::cos(t) * r, y, std::sin(t) * r}, n,
                      {0.5f + 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)});
        }
        for (int s = 0; s < around; ++s) {
            const uint32_t a = centre + 1 + static_cast<uint32_t>(s);
            m.indices.insert(m.indices.end(), {centre, a, a + 1});
        }
    }
    FixWinding(m);
    m.Apply();
}

void MeshBuilder::Plane(Mesh& m, float width, float depth, int subdivisions) {
    Clear(m);
    const float w = Positive(width), d = Positive(depth);
    // One subdivision is a single quad; 128 gives 129 * 129 = 16641 vertices.
    const int n = Math::Clamp(subdivisions, 1, 128);
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(n);
            const float v = static_cast<float>(z) / static_cast<float>(n);
            AddVertex(m, {(u - 0.5f) * w, 0, (v - 0.5f) * d}, Vector3::Up(), {u, v});
        }
    }
    const uint32_t stride = static_cast<uint32_t>(n + 1);
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            const uint32_t a = static_cast<uint32_t>(z) * stride + static_cast<uint32_t>(x);
            AddQuad(m, a, a + stride, a + stride + 1, a + 1);
        }
    }
    FixWinding(m);
    m.Apply();
}

void MeshBuilder::Quad(Mesh& m, float width, float height) {
    Clear(m);
    const float hw = Positive(width) * 0.5f, hh = Positive(height) * 0.5f;
    AddVertex(m, {-hw, -hh, 0}, Vector3::Back(), {0, 0});
    AddVertex(m, {hw, -hh, 0}, Vector3::Back(), {1, 0});
    AddVertex(m, {hw, hh, 0}, Vector3::Back(), {1, 1});
    AddVertex(m, {-hw, hh, 0}, Vector3::Back(), {0, 1});
    AddQuad(m, 0, 1, 2, 3);
    FixWinding(m);
    m.Apply();
}

void MeshBuilder::Ribbon(Mesh& m, std::span<const RibbonPoint> points, float width,
                         float uvLength) {
    Clear(m);
    if (points.size() < 2) {
        m.Apply();
        return;
    }
    const float hw = Positive(width) * 0.5f;
    const float len = Positive(uvLength);
    float travelled = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        // Sums the straight distances between neighbours, so v follows length and not point count:
        // points 3 apart with uvLength 2 get v = 0, 1.5, 3.
        if (i > 0) travelled += Vector3::Distance(points[i].position, points[i - 1].position);
        // Width direction and normal come from the point's rotation, not from the path, so the
        // caller decides how the strip banks.
        const Vector3 right = points[i].rotation * Vector3::Right();
        const Vector3 up = points[i].rotation * Vector3::Up();
        const float v = travelled / len;
        AddVertex(m, points[i].position - right * hw, up, {0, v});
        AddVertex(m, points[i].position + right * hw, up, {1, v});
    }
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const uint32_t a = static_cast<uint32_t>(i * 2);
        AddQuad(m, a, a + 2, a + 3, a + 1);
    }
    FixWinding(m);
    m.Apply();
}

std::unique_ptr<Mesh> MeshBuilder::Make(Mesh::PRIMITIVE primitive, const Vector3& size,
                                        int segments) {
    auto mesh = std::make_unique<Mesh>();
    mesh->primitive = primitive;
    mesh->size = size;
    mesh->segments = segments;
    // Rebuild takes no arguments, so primitive, size and segments have to be set before it runs.
    mesh->Rebuild();
    return mesh;
}

}  // namespace platform
