/*
 * Checks generated meshes for size, winding, normals and texture coordinates, and checks that
 * Mesh::Apply refuses bad indices. The builders are called either through Make, which returns a
 * new mesh, or directly on a mesh the caller supplies. ExpectOutwardAndConsistent holds the
 * geometric rules shared by the primitive and ribbon tests.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "platform/render/MeshBuilder.h"
#include "platform/testing/World.h"

namespace {

using namespace platform;

// Every triangle must be clockwise seen from where its normals point, so back-face culling
// with clockwise front faces keeps the outside.
void ExpectOutwardAndConsistent(const Mesh& m) {
    // These sizes are asserted because the loop below indexes the arrays without further checks; a
    // failure leaves this helper but not the calling test.
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    ASSERT_EQ(m.uv.size(), m.vertices.size());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        ASSERT_LT(m.indices[i], m.vertices.size());
        const Vector3 a = m.vertices[m.indices[i]];
        const Vector3 b = m.vertices[m.indices[i + 1]];
        const Vector3 c = m.vertices[m.indices[i + 2]];
        // With this order of corners an outward face gives a cross product along its normal:
        // (0,0,0), (0,0,1), (1,0,0) gives (0,1,0), facing up.
        const Vector3 cross = Vector3::Cross(b - a, c - a);
        // The cross product of a triangle with almost no area is mostly rounding noise, so its
        // direction proves nothing.
        if (cross.SqrMagnitude() < 1e-12f) continue;  // pole slivers
        EXPECT_GT(Vector3::Dot(cross, m.normals[m.indices[i]]), 0.0f) << "triangle " << i / 3;
    }
    for (const Vector3& n : m.normals)
        EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
}

TEST(MeshBuilder, PrimitivesHaveExpectedExtentsAndOutwardFaces) {
    platform::testing::World world;
    // Requested and resulting sizes differ only for the second capsule: at width 1 its two round
    // caps already need height 1, so 0.5 grows to 1.
    const struct {
        Mesh::PRIMITIVE primitive;
        Vector3 size;
        Vector3 expectedSize;
    } cases[] = {
        {Mesh::PRIMITIVE::BOX, {1, 2, 3}, {1, 2, 3}},
        {Mesh::PRIMITIVE::SPHERE, {2, 2, 2}, {2, 2, 2}},
        {Mesh::PRIMITIVE::CAPSULE, {1, 2, 1}, {1, 2, 1}},
        {Mesh::PRIMITIVE::CAPSULE, {1, 0.5f, 1}, {1, 1, 1}},  // never shorter than a sphere
        {Mesh::PRIMITIVE::CYLINDER, {0.5f, 3, 0.5f}, {0.5f, 3, 0.5f}},
        {Mesh::PRIMITIVE::PLANE, {10, 0, 4}, {10, 0, 4}},
        {Mesh::PRIMITIVE::QUAD, {2, 1, 0}, {2, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "primitive " << int(c.primitive));
        auto mesh = MeshBuilder::Make(c.primitive, c.size, 12);
        EXPECT_GT(mesh->TriangleCount(), 0u);
        const Vector3 got = mesh->LocalBounds().size();
        EXPECT_NEAR(got.x, c.expectedSize.x, 1e-3f);
        EXPECT_NEAR(got.y, c.expectedSize.y, 1e-3f);
        EXPECT_NEAR(got.z, c.expectedSize.z, 1e-3f);
        // Primitives are centred on their origin; the squared limit of 1e-6 allows an offset of
        // 0.001.
        EXPECT_NEAR(mesh->LocalBounds().center.SqrMagnitude(), 0.0f, 1e-6f);
        ExpectOutwardAndConsistent(*mesh);
    }
}

TEST(MeshBuilder, SphereVerticesLieOnRadius) {
    Mesh m;
    MeshBuilder::Sphere(m, 1.5f, 10);
    for (const Vector3& v : m.vertices)
        EXPECT_NEAR(v.Magnitude(), 1.5f, 1e-4f);
}

TEST(MeshBuilder, DegenerateSizesStayFinite) {
    platform::testing::World world;
    // NaN fails every ordered comparison, so a lower limit that catches 0 and -3 can still let it
    // through; infinity needs an upper limit.
    const float bad[] = {0.0f, -3.0f, NAN, INFINITY};
    for (float s : bad) {
        SCOPED_TRACE(s);
        for (auto p : {Mesh::PRIMITIVE::BOX, Mesh::PRIMITIVE::SPHERE, Mesh::PRIMITIVE::CAPSULE,
                       Mesh::PRIMITIVE::CYLINDER, Mesh::PRIMITIVE::PLANE}) {
            auto mesh = MeshBuilder::Make(p, {s, s, s}, -5);
            // Without this an empty mesh would pass, since the loop below would have nothing to
            // check.
            EXPECT_GT(mesh->vertices.size(), 0u);
            for (const Vector3& v : mesh->vertices) {
                EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
            }
        }
    }
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);
}

TEST(MeshBuilder, RibbonFollowsOrientedPoints) {
    // A quarter turn: along +z, then turning to +x, banked surfaces facing up.
    std::array<RibbonPoint, 3> pts = {{
        {{0, 0, 0}, Quaternion::LookRotation(Vector3::Forward())},
        {{0, 0, 5}, Quaternion::LookRotation(Vector3(1, 0, 1))},
        {{5, 0, 10}, Quaternion::LookRotation(Vector3::Right())},
    }};
    Mesh m;
    MeshBuilder::Ribbon(m, pts, 2.0f, 5.0f);
    // Two vertices for each of three points, and two triangles for each of the two segments
    // between them. Asserted because vertices up to index 5 are read below.
    ASSERT_EQ(m.vertices.size(), 6u);
    EXPECT_EQ(m.TriangleCount(), 4u);
    ExpectOutwardAndConsistent(m);
    // Width along each point's right axis.
    EXPECT_EQ(m.vertices[0], Vector3(-1, 0, 0));
    EXPECT_EQ(m.vertices[1], Vector3(1, 0, 0));
    // The last point faces +x, so its right axis is -z: the left edge lies at z = 10 + 1 and the
    // right edge at 10 - 1.
    EXPECT_EQ(m.vertices[4], Vector3(5, 0, 11));
    EXPECT_EQ(m.vertices[5], Vector3(5, 0, 9));
    // v counts path length in uvLength units; u runs across.
    EXPECT_NEAR(m.uv[2].y, 1.0f, 1e-5f);
    // The first segment is 5 long and adds 5 / 5 = 1; the second is sqrt(50), about 7.07, and adds
    // about 1.41, so v ends near 2.41.
    EXPECT_NEAR(m.uv[4].y, 1.0f + std::sqrt(50.0f) / 5.0f, 1e-5f);
    EXPECT_EQ(m.uv[0].x, 0.0f);
    EXPECT_EQ(m.uv[1].x, 1.0f);
    for (const Vector3& n : m.normals)
        EXPECT_EQ(n, Vector3::Up());

    Mesh one;
    // One point makes no segment, so the mesh stays empty.
    MeshBuilder::Ribbon(one, std::span<const RibbonPoint>(pts.data(), 1), 2.0f);
    EXPECT_EQ(one.vertices.size(), 0u);
}

TEST(Mesh, ApplyRejectsBrokenArrays) {
    platform::testing::World world;
    Mesh m;
    m.Name("broken");
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    m.uv = {{0, 0}, {1, 0}, {0, 1}};
    m.indices = {0, 1, 2};
    // The same arrays must pass first, so that the later refusal can only come from the changed
    // index.
    EXPECT_TRUE(m.Apply());
    EXPECT_NEAR(m.LocalBounds().size().x, 1.0f, 1e-6f);
    // Valid indices are 0 to 2; the message names the position in the index array, 2, and then the
    // value found there, 7.
    m.indices = {0, 1, 7};
    EXPECT_FALSE(m.Apply());
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "Mesh 'broken': index 2 is 7"));
    // A refused mesh is emptied, so the arrays must be filled again before another Apply.
    EXPECT_TRUE(m.vertices.empty());
}

}  // namespace
