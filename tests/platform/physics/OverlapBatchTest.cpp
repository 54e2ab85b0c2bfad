#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "PhysicsTesting.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Layers.h"
#include "platform/physics/OverlapBatch.h"
#include "platform/physics/Physics.h"
#include "platform/testing/World.h"

namespace {

using namespace platform;
using World = platform::testing::World;

constexpr int32_t kUnitLayer = 9;
constexpr int32_t kObstacleLayer = 10;
constexpr float kReach = 1.5f;

int32_t Mask() {
    return LayerMask::Bit(kUnitLayer) | LayerMask::Bit(kObstacleLayer);
}

SceneObject& Obstacle(World& w, const Vector3& at, bool box, SceneObject* parent = nullptr) {
    SceneObject& o = w.Create(box ? "Crate" : "Rock", parent);
    o.SetActive(false);
    o.Layer(kObstacleLayer);
    if (box) {
        o.AddComponent<BoxCollider>().size = Vector3(0.6f, 1.0f, 0.3f);
        o.GetTransform().Rotation(Quaternion::Euler(0, 35, 0));
    } else {
        o.AddComponent<SphereCollider>().radius = 0.3f;
    }
    o.GetTransform().Position(at);
    o.SetActive(true);
    return o;
}

// How far two orders of adding up a sum's terms (each at most kReach long) can drift apart.
float Rounding(const AwaySum& sum) {
    return 1e-5f + 4e-6f * float(sum.count);
}

// A crowd packed as a running crew packs (units under one group, each with a capsule on a
// model of its own), so dense that a sphere reaches most of it, with obstacles among them:
// a crate, a rock, a log lying across, one more carried by a unit, a hat on one unit on
// another layer and a ball on the default layer.
struct Crowd {
    World w;
    SceneObject* group = nullptr;
    std::vector<SceneObject*> units;
    std::vector<SceneObject*> models;
    SceneObject* crate = nullptr;
    SceneObject* rock = nullptr;
    OverlapBatch batch;

    explicit Crowd(int count) {
        group = &w.Create("Crowd");
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> spot(-1.2f, 1.2f);
        for (int i = 0; i < count; ++i) {
            SceneObject& unit = w.Create("Unit", group);
            unit.GetTransform().Position({spot(rng), 0, spot(rng)});
            SceneObject& model = w.Create("Model", &unit);
            model.SetActive(false);
            model.Layer(kUnitLayer);
            auto& capsule = model.AddComponent<CapsuleCollider>();
            capsule.radius = 0.25f;
            capsule.height = 1.2f;
            capsule.center = Vector3(0, 0.6f, 0);
            model.SetActive(true);
            units.push_back(&unit);
            models.push_back(&model);
        }
        crate = &Obstacle(w, {0.2f, 0, -1.0f}, true);
        rock = &Obstacle(w, {-0.6f, 0.2f, -0.5f}, false);
        SceneObject& log = w.Create("Log");
        log.SetActive(false);
        log.Layer(kObstacleLayer);
        auto& capsule = log.AddComponent<CapsuleCollider>();
        capsule.radius = 0.15f;
        capsule.height = 2.0f;
        capsule.direction = 0;
        log.GetTransform().Position({0.1f, 0.3f, -0.7f});
        log.GetTransform().Rotation(Quaternion::Euler(10, 30, 0));
        log.SetActive(true);
        Obstacle(w, {0.5f, 0, -2.0f}, false, units[3]);
        w.Create("Ball").AddComponent<SphereCollider>().radius = 0.4f;
        SceneObject& hat = w.Create("Hat", models[5]);
        hat.AddComponent<SphereCollider>().radius = 0.1f;
        hat.Layer(8);
        hat.GetTransform().LocalPosition({0, 1.2f, 0});
        Physics::SyncTransforms();
    }

    // The snapshot over the units' positions, taken again when no longer current.
    void Begin() {
        if (batch.Current(Mask(), *group)) return;
        Vector3 lo = units[0]->GetTransform().Position(), hi = lo;
        for (const SceneObject* u : units) {
            lo = Vector3::Min(lo, u->GetTransform().Position());
            hi = Vector3::Max(hi, u->GetTransform().Position());
        }
        batch.Begin(lo, hi, kReach, Mask(), *group);
    }
};

// The batch against one physics query per sphere, for every unit's sphere (its own model
// left out) right after what each row does: the same colliders, the same push up to
// rounding, and every lane width the same to the bit.
TEST(OverlapBatch, AnswersAsOneQueryPerSphere) {
    const struct {
        const char* name;
        std::function<void(Crowd&)> act;
        bool current;  // the snapshot taken before the row still answers
    } rows[] = {
        {"as synced", [](Crowd&) {}, true},
        {"units placed one after the other, not synced",
         [](Crowd& c) {
             for (size_t i = 0; i < c.units.size(); i += 3) {
                 Transform& t = c.units[i]->GetTransform();
                 c.batch.Place(t, t.Position() + Vector3(0.3f, 0, 0.2f), t.Rotation());
             }
         },
         true},
        {"an obstacle moved by other code",
         [](Crowd& c) {
             c.rock->GetTransform().Position({-0.2f, 0, -0.8f});
         },
         false},
        {"the group moved, carrying its units",
         [](Crowd& c) {
             c.group->GetTransform().Position({0.4f, 0, 0.3f});
         },
         false},
        {"synced after moves",
         [](Crowd& c) {
             c.group->GetTransform().Position({0.4f, 0, 0.3f});
             c.units[7]->GetTransform().Position({0, 0, -1});
             Physics::SyncTransforms();
         },
         false},
        {"a collider added and one switched off",
         [](Crowd& c) {
             Obstacle(c.w, {0.0f, 0, -1.4f}, false);
             c.crate->GetComponent<BoxCollider>()->Enabled(false);
         },
         false},
        {"a unit's model switched off", [](Crowd& c) { c.models[9]->SetActive(false); }, false},
        {"a unit's model destroyed at once, then the unit placed",
         [](Crowd& c) {
             c.w.GetEngine().DestroyImmediate(*c.models[11]);
             c.models[11] = nullptr;
             Transform& t = c.units[11]->GetTransform();
             c.batch.Place(t, t.Position() + Vector3(0.2f, 0, 0), t.Rotation());
         },
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Crowd c(300);
        c.Begin();
        row.act(c);
        EXPECT_EQ(c.batch.Current(Mask(), *c.group), row.current);
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> radius(0.0f, kReach), jitter(-0.3f, 0.3f);
        int reached = 0;
        for (size_t i = 0; i < c.units.size(); ++i) {
            c.Begin();
            const Vector3 at =
                c.units[i]->GetTransform().Position() + Vector3(jitter(rng), 0, jitter(rng));
            const BatchSphere s{at, i % 4 == 0 ? kReach : radius(rng), c.models[i]};
            const AwaySum fast = c.batch.Overlap(s);
            const AwaySum slow = OverlapBatch::Query(s, Mask());
            ASSERT_EQ(fast.count, slow.count) << i;
            EXPECT_NEAR(fast.away.x, slow.away.x, Rounding(slow)) << i;
            EXPECT_NEAR(fast.away.y, slow.away.y, Rounding(slow)) << i;
            EXPECT_NEAR(fast.away.z, slow.away.z, Rounding(slow)) << i;
            for (int lanes : {4, 8, 16}) {
                c.batch.lanes = lanes;
                const AwaySum other = c.batch.Overlap(s);
                c.batch.lanes = 0;
                EXPECT_EQ(other.count, fast.count) << lanes;
                EXPECT_EQ(other.away.x, fast.away.x) << lanes;
                EXPECT_EQ(other.away.y, fast.away.y) << lanes;
                EXPECT_EQ(other.away.z, fast.away.z) << lanes;
            }
            reached += fast.count;
        }
        EXPECT_GT(reached, int(c.units.size()) * 100);  // packed: a sphere reaches a third
    }
}

// Spheres the snapshot does not cover are asked of the physics, with its answers and its
// error for bad input; so are all spheres when the snapshot could not be taken.
TEST(OverlapBatch, SpheresOutsideTheSnapshotGoToThePhysics) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        Vector3 at;
        float radius;
        bool error;
        bool begin;
    } rows[] = {
        {"far from the group", {0, 0, 30}, 1.0f, false, true},
        {"wider than the reach", {0, 0, -1}, 4.0f, false, true},
        {"a negative radius", {0, 0, -1}, -0.5f, false, true},
        {"not finite", {nan, 0, 0}, 1.0f, true, true},
        {"no snapshot: bounds not finite", {0, 0, -1}, 1.0f, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Crowd c(40);
        Obstacle(c.w, {0, 0, 30.5f}, false);
        Physics::SyncTransforms();
        if (row.begin)
            c.Begin();
        else
            c.batch.Begin({nan, 0, 0}, {1, 0, 1}, kReach, Mask(), *c.group);
        EXPECT_EQ(c.batch.Current(Mask(), *c.group), row.begin);
        const BatchSphere s{row.at, row.radius, nullptr};
        const AwaySum fast = c.batch.Overlap(s);
        const AwaySum slow = OverlapBatch::Query(s, Mask());
        EXPECT_EQ(fast.count, slow.count);
        EXPECT_TRUE(fast.away == slow.away);
        EXPECT_EQ(c.w.Log().Count(LogLevel::Error), row.error ? 2u : 0u);
        if (row.radius > 0 && !row.error) {
            EXPECT_GT(fast.count, 0);
        }
    }
}

// The batch form hands each sphere's sum over in turn, and a unit placed by the collector
// is seen where it went by the spheres after it.
TEST(OverlapBatch, TheCollectorSeesItsOwnMoves) {
    Crowd c(60);
    c.Begin();
    std::vector<BatchSphere> spheres;
    for (size_t i = 0; i < c.units.size(); ++i)
        spheres.push_back({c.units[i]->GetTransform().Position(), kReach, c.models[i]});
    size_t calls = 0;
    c.batch.Overlap(spheres, [&](size_t i, const AwaySum& sum) {
        EXPECT_EQ(i, calls++);
        const AwaySum slow = OverlapBatch::Query(spheres[i], Mask());
        EXPECT_EQ(sum.count, slow.count) << i;
        EXPECT_NEAR(sum.away.x, slow.away.x, Rounding(slow)) << i;
        EXPECT_NEAR(sum.away.z, slow.away.z, Rounding(slow)) << i;
        Transform& t = c.units[i]->GetTransform();
        c.batch.Place(t, t.Position() + sum.away * 0.1f, t.Rotation());
    });
    EXPECT_EQ(calls, c.units.size());
    EXPECT_TRUE(c.batch.Current(Mask(), *c.group));
}

// Place writes the pose SetPositionAndRotation writes, to the bit, also once the group has
// moved or turned between two members' moves.
TEST(OverlapBatch, PlaceWritesTheSamePoseAsTheTransform) {
    Crowd c(6);
    SceneObject& loose = c.w.Create("Loose");
    Transform& group = c.group->GetTransform();
    group.SetPositionAndRotation({3.1f, 0.2f, -7.3f}, Quaternion::Euler(0, 23, 0));
    const Quaternion turn = Quaternion::Euler(0, 71, 4);
    auto same = [](const Transform& a, const Transform& b) {
        const Vector3 pa = a.LocalPosition(), pb = b.LocalPosition();
        const Quaternion ra = a.LocalRotation(), rb = b.LocalRotation();
        return pa.x == pb.x && pa.y == pb.y && pa.z == pb.z && ra.x == rb.x && ra.y == rb.y &&
               ra.z == rb.z && ra.w == rb.w;
    };
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i + 1 < c.units.size(); i += 2) {
            const Vector3 at(0.37f * float(i), 0.1f, 1.3f - float(round));
            c.batch.Place(c.units[i]->GetTransform(), at, turn);
            c.units[i + 1]->GetTransform().SetPositionAndRotation(at, turn);
            EXPECT_TRUE(same(c.units[i]->GetTransform(), c.units[i + 1]->GetTransform()))
                << round << " " << i;
        }
        c.batch.Place(loose.GetTransform(), {1.0f, 2.0f, 3.0f}, turn);
        EXPECT_EQ(loose.GetTransform().LocalPosition().y, 2.0f);
        group.SetPositionAndRotation(group.Position() + Vector3(0.7f, 0, 1.9f),
                                     group.Rotation() * Quaternion::Euler(0, 11, 0));
    }
}

}  // namespace
