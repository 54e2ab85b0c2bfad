/*
 * Feeds the physics world invalid poses, sizes, meshes and body fields, and checks that the bad
 * object is reported, kept out and accepted again once repaired. Each test owns a World whose log
 * is the shared evidence: errors are counted there, so a test clears the log or expects the old
 * count to stand. The collider cases come from a table whose rows spoil an object and hand back
 * the repair. The mesh and body tests instead walk one object through several states, where each
 * stage builds on the one before.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "PhysicsTesting.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"

namespace {

using namespace platform;
using namespace physics_test;
using World = platform::testing::World;

// NaN fails every ordered comparison, so a plain range check such as x > limit lets it through.
// Infinity does compare, which is why the cases cover both values.
const float kNan = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Something that stays valid, to prove the world keeps working next to a bad collider.
bool GroundStillThere() {
    // The ray falls from y 5 at the centre of the ground box, 50 units along x and z from the
    // origin where the bad colliders are placed. The && matters: the collider is read only after a
    // hit.
    RaycastHit hit;
    return Physics::Raycast({50, 5, 50}, {0, -1, 0}, 10, Physics::kAllLayers, hit) &&
           hit.collider->Owner().Name() == "Ground";
}

// One row of the table. make gets a World that already holds the ground, and the repair it returns
// captures a reference into that World, so it must run while the World is alive.
struct BadCase {
    // Becomes the test's suffix, so it must be unique in the table and made of characters that are
    // legal in a test name.
    const char* name;
    // Breaks a fresh collider named "Bad" (made valid beforehand) and returns a fix.
    std::function<std::function<void()>(World&)> make;
    const char* says;  // part of the error line
};

class BadColliderValues : public ::testing::TestWithParam<BadCase> {};

// Spoil, step, look for a single error, repair, then look for the collider again.
TEST_P(BadColliderValues, AreLeftOutWithOneErrorUntilFixed) {
    World world;
    MakeBox(world, "Ground", {50, 0, 50}, {4, 1, 4});
    // Brings the ground in before the bad collider exists.
    Physics::SyncTransforms();
    const std::function<void()> fix = GetParam().make(world);
    // Several steps rather than one, so that an error repeated on each step would push the count
    // above 1.
    Steps(world, 5);
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 1u);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "'Bad'"));
    // On failure this prints the first log line. The empty check keeps the index valid when
    // nothing was logged.
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, GetParam().says))
        << (world.Log().Lines().empty() ? "" : world.Log().Lines()[0].text);
    EXPECT_TRUE(GroundStillThere());
    // The query also returns the ground, so this looks for the name and does not expect an empty
    // result.
    for (Collider* c : Physics::OverlapSphere({0, 0, 0}, 1e4f, Physics::kAllLayers))
        EXPECT_NE(c->Owner().Name(), "Bad");

    fix();
    Steps(world, 2);
    // The log was not cleared, so a count of 1 means the repair and the steps after it added no
    // error.
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 1u);
    bool found = false;
    for (Collider* c : Physics::OverlapSphere({0, 0, 0}, 1e4f, Physics::kAllLayers))
        found = found || c->Owner().Name() == "Bad";
    EXPECT_TRUE(found);
}

// Returns a valid box at the origin. Rows spoil it before the test's first step, so the bad value
// is what the steps meet.
BoxCollider& BadBox(World& w) {
    return MakeBox(w, "Bad", {0, 0, 0}, {1, 1, 1});
}

// Rows print as their names (test lists, failures), not as the bytes of the struct.
void PrintTo(const BadCase& row, std::ostream* os) {
    *os << row.name;
}

// Several rows break different fields yet expect the same text, because the message names the kind
// of fault. A new row needs a repair that makes the collider fully valid, or the final search for
// "Bad" fails.
INSTANTIATE_TEST_SUITE_P(
    Values, BadColliderValues,
    ::testing::Values(BadCase{"NanPosition",
                              [](World& w) {
                                  Transform& t = BadBox(w).GetTransform();
                                  t.Position({kNan, 0, 0});
                                  return std::function<void()>([&t] { t.Position({0, 0, 0}); });
                              },
                              "not finite"},
                      BadCase{"InfinitePosition",
                              [](World& w) {
                                  Transform& t = BadBox(w).GetTransform();
                                  t.Position({0, kInf, 0});
                                  return std::function<void()>([&t] { t.Position({0, 0, 0}); });
                              },
                              "not finite"},
                      BadCase{"NanRotation",
                              [](World& w) {
                                  Transform& t = BadBox(w).GetTransform();
                                  // Only one component is NaN, so a check has to look at all four.
                                  t.Rotation(Quaternion(kNan, 0, 0, 1));
                                  return std::function<void()>(
                                      [&t] { t.Rotation(Quaternion::Identity()); });
                              },
                              "not finite"},
                      BadCase{"BeyondTheLimits",
                              [](World& w) {
                                  Transform& t = BadBox(w).GetTransform();
                                  // A finite position, so it passes a finiteness check and has to
                                  // be caught by the range check.
                                  t.Position({2e5f, 0, 0});
                                  return std::function<void()>([&t] { t.Position({0, 0, 0}); });
                              },
                              "world limits"},
                      BadCase{"HugeBox",
                              [](World& w) {
                                  BoxCollider& b = BadBox(w);
                                  // The box stays at the origin, so the size alone has to trigger
                                  // the limit.
                                  b.size = {3e5f, 1, 1};
                                  return std::function<void()>([&b] { b.size = {1, 1, 1}; });
                              },
                              "world limits"},
                      BadCase{"ZeroScale",
                              [](World& w) {
                                  Transform& t = BadBox(w).GetTransform();
                                  // The size is still 1 on each axis, but 1 * 0 leaves no height.
                                  // The check therefore has to use the scaled extent.
                                  t.LocalScale({1, 0, 1});
                                  return std::function<void()>([&t] { t.LocalScale({1, 1, 1}); });
                              },
                              "near-zero extent"},
                      BadCase{"FlatBox",
                              [](World& w) {
                                  BoxCollider& b = BadBox(w);
                                  b.size = {1, 1e-5f, 1};
                                  // Repaired to 0.01 rather than 1, which shows that a thin box is
                                  // accepted while 1e-5 is not.
                                  return std::function<void()>([&b] { b.size = {1, 0.01f, 1}; });
                              },
                              "near-zero extent"},
                      BadCase{"NegativeSize",
                              [](World& w) {
                                  BoxCollider& b = BadBox(w);
                                  b.size = {1, -1, 1};
                                  return std::function<void()>([&b] { b.size = {1, 1, 1}; });
                              },
                              "negative or not finite"},
                      BadCase{"NanCenter",
                              [](World& w) {
                                  BoxCollider& b = BadBox(w);
                                  b.center = {0, kNan, 0};
                                  return std::function<void()>([&b] { b.center = {0, 0, 0}; });
                              },
                              "center"},
                      BadCase{"ZeroRadius",
                              [](World& w) {
                                  // Created with the bad radius already in place, unlike the box
                                  // rows, which spoil a valid collider.
                                  SphereCollider& s = MakeSphere(w, "Bad", {0, 0, 0}, 0.0f);
                                  return std::function<void()>([&s] { s.radius = 0.5f; });
                              },
                              "zero or near zero"},
                      BadCase{"InfiniteRadius",
                              [](World& w) {
                                  SphereCollider& s = MakeSphere(w, "Bad", {0, 0, 0}, kInf);
                                  return std::function<void()>([&s] { s.radius = 0.5f; });
                              },
                              "not finite"},
                      BadCase{"CapsuleAxis",
                              [](World& w) {
                                  auto& c = w.Add<CapsuleCollider>("Bad");
                                  // One past the 2 that the repair uses, so it tests the upper end
                                  // of the axis index.
                                  c.direction = 3;
                                  return std::function<void()>([&c] { c.direction = 2; });
                              },
                              "not an axis"},
                      BadCase{"CapsuleHeight",
                              [](World& w) {
                                  auto& c = w.Add<CapsuleCollider>("Bad");
                                  c.height = -2;
                                  return std::function<void()>([&c] { c.height = 2; });
                              },
                              "negative or not finite"}),
    [](const auto& info) { return std::string(info.param.name); });

// Bad triangles are dropped one by one while the rest of the mesh stays usable.
TEST(MeshValidation, DegenerateAndBrokenTrianglesAreLeftOutWithOneError) {
    World world;
    auto& mesh = world.Add<MeshCollider>("Bad");
    // Vertices 0 to 3 are the corners of a flat quad at y 0 and vertex 4 is its centre. Triangle
    // 3, 4, 1 therefore runs along a diagonal and has no area.
    const std::vector<Vector3> v{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1},    {-1, 0, 1},
                                 {0, 0, 0},   {2, 0, 0},  {kNan, 0, 0}, {1e6f, 0, 0}};
    // Kept: two triangles of the quad. Dropped: collinear, repeated vertex, NaN vertex,
    // vertex beyond the limits, index out of range, negative index, a trailing pair.
    const std::vector<int32_t> idx{0, 1, 2, 0, 2, 3, 3, 4,  1,  4, 4, 2, 0,
                                   6, 1, 0, 7, 1, 0, 1, 99, -1, 1, 2, 0, 1};
    mesh.SetMesh(v, idx);
    Physics::SyncTransforms();
    EXPECT_EQ(mesh.TriangleCount(), 2);
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 1u);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "'Bad'"));
    // The 26 indices make 8 whole triangles and a trailing pair, which counts as a ninth. Two are
    // kept, so 7 of 9 are dropped.
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "7 of 9"));
    RaycastHit hit;
    // The point (0.5, 0.5) lies on the diagonal shared by the two kept triangles, so a gap along
    // that edge would show as a miss. From y 3 down to the quad at y 0 the distance is 3.
    EXPECT_TRUE(Physics::Raycast({0.5f, 3, 0.5f}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-5f);
    // The sphere touches both triangles at the quad's centre, yet the collider must be listed
    // once.
    EXPECT_EQ(Physics::OverlapSphere({0, 0.1f, 0}, 0.2f, Physics::kAllLayers).size(), 1u);

    // Nothing usable at all: out of the world; an empty mesh is simply not set yet.
    world.Log().Clear();
    // Three points on the x axis, so the only triangle has no area.
    mesh.SetMesh(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
                 std::vector<int32_t>{0, 1, 2});
    Steps(world, 3);
    EXPECT_FALSE(mesh.InWorld());
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 2u);  // the build, then the world refusing it
    // This ray would have hit the earlier quad, so a miss also proves that the old shape is gone.
    EXPECT_FALSE(Physics::Raycast({0.5f, 3, 0}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
    world.Log().Clear();
    auto& empty = world.Add<MeshCollider>("Empty");
    Steps(world, 3);
    EXPECT_FALSE(empty.InWorld());
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);
}

// The stages share one body and depend on their order: good values first, then bad fields, then
// flight beyond the limits, then a bad pose, then recovery.
TEST(BodyValidation, BadFieldsAreRefusedAndRunawayBodiesTakenOut) {
    World world;
    MakeBox(world, "Ground", {50, 0, 50}, {4, 1, 4});
    SceneObject& o = world.Create("Bad");
    o.AddComponent<SphereCollider>();
    PhysicsBody& body = o.AddComponent<PhysicsBody>();
    // Without gravity the velocity stays at 1 along x, which the checks below compare against.
    body.useGravity = false;
    body.velocity = {1, 0, 0};
    // This clean step comes first so that there are good values to fall back on when a field is
    // spoiled.
    Steps(world, 1);
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);

    struct Case {
        const char* field;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"velocity",
         [&] {
             body.velocity = {kNan, 0, 0};
         }},
        {"angularVelocity",
         [&] {
             body.angularVelocity = {0, kInf, 0};
         }},
        {"mass", [&] { body.mass = 0; }},
        {"mass", [&] { body.mass = kNan; }},
        {"drag", [&] { body.drag = -1; }},
    };
    // Nothing here repairs the body between cases. Each case relies on the step having put the
    // last good values back, otherwise the previous fault would be reported again.
    for (const Case& c : cases) {
        world.Log().Clear();
        c.spoil();
        Steps(world, 1);
        EXPECT_EQ(world.Log().Count(LogLevel::Error), 1u) << c.field;
        EXPECT_TRUE(world.Log().Contains(LogLevel::Error, std::string("'Bad': ") + c.field));
        EXPECT_NEAR(body.velocity.x, 1.0f, 1e-4f) << c.field;  // the last good values stay
        EXPECT_EQ(body.mass, 1.0f);
        EXPECT_TRUE(std::isfinite(o.GetTransform().Position().x));
    }
    world.Log().Clear();
    // The error is expected from the call itself, as no step runs before the count. The zero
    // impulse after it is valid and must add nothing.
    body.AddForce({kNan, 0, 0});
    body.AddForce({0, 0, 0}, ForceMode::Impulse);
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 1u);

    // Flung out of the world: taken out of the simulation with one error, pose kept finite.
    world.Log().Clear();
    // Ten steps at speed 1 cover 0.2 further down, so a step is 0.02 long. At 99000 that is 1980
    // units a step and 118800 over 60 steps, enough to leave the world before the loop ends.
    body.velocity = {99000.0f, 0, 0};
    Steps(world, 60);
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 1u);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "world limits"));
    EXPECT_TRUE(std::isfinite(o.GetTransform().Position().x));
    // Taking the body out also stops it, so a velocity has to be set again before it can move.
    EXPECT_EQ(body.velocity, Vector3::Zero());
    EXPECT_TRUE(GroundStillThere());
    // A bad pose set by code: one line for the object, though body and collider share it.
    world.Log().Clear();
    o.GetTransform().Position({kNan, 0, 0});
    // Three steps, so a report repeated on each step would be counted.
    Steps(world, 3);
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 1u);
    EXPECT_TRUE(GroundStillThere());
    // Put back by code, it simulates again.
    world.Log().Clear();
    o.GetTransform().Position({0, 0, 0});
    body.velocity = {0, 1, 0};
    Steps(world, 10);
    // 10 steps of 0.02 at speed 1 give 0.2. The tolerance is half a step, so one step too many or
    // too few fails.
    EXPECT_NEAR(o.GetTransform().Position().y, 0.2f, 0.01f);
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);
}

}  // namespace
