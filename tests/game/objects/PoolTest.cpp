/*
 * Tests a pool manager that prepares copies of a prefab under a tag and hands them out again in
 * turn, along with two components that work with it. The tests get their manager from one helper,
 * which fills in the pools before activation and runs a frame so that the copies exist. They then
 * spawn by tag and check which copy comes back, how many are free, and what is logged. A copy
 * counts as free while it is inactive, so switching one off is how it returns to its pool. The
 * manager is also reached through a shared Instance, which a second manager must not take over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/objects/CubePool.h"
#include "game/objects/PoolCaller.h"
#include "game/objects/PoolManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/testing/World.h"

namespace {

using namespace platform;
using Korvane::PoolManager;
using platform::testing::World;

// Counts its spawns.
struct Poolable : Korvane::IPoolable {
    int spawns = 0;
    void OnObjectSpawn() override { ++spawns; }
};

std::unique_ptr<SceneObject> Prototype(const char* name) {
    auto p = std::make_unique<SceneObject>(name);
    // Far from the positions used in the tests, so a copy found at the requested place was moved
    // there by the spawn.
    p->GetTransform().Position({0, -50, 0});
    return p;
}

PoolManager& Manager(World& world, std::vector<Korvane::PoolableObject> pools) {
    SceneObject& o = world.Create("Pools");
    // Adding the component to an inactive object holds back its start-up until the pool list is
    // set; activated earlier, the manager would start with an empty list.
    o.SetActive(false);
    auto& m = o.AddComponent<PoolManager>();
    m.objects = std::move(pools);
    o.SetActive(true);
    // The copies are made in the manager's first frame, so callers can spawn as soon as this
    // returns.
    world.Step(1);
    return m;
}

// Describes one pool. The prefab is held by address, so it has to outlive the manager's use of it,
// which includes growing a pool and remaking lost copies.
Korvane::PoolableObject Pool(const char* tag, const SceneObject& prefab, int size, bool dynamic) {
    Korvane::PoolableObject p;
    p.tag = tag;
    p.prefab = const_cast<SceneObject*>(&prefab);
    p.size = size;
    p.dynamicPool = dynamic;
    return p;
}

TEST(PoolManager, HandsOutTheOldestCopyAndGrowsOnlyWhenDynamicAndFull) {
    World world;
    auto crate = Prototype("Crate");
    PoolManager& pools =
        Manager(world, {Pool("Crate", *crate, 3, false), Pool("Grow", *crate, 1, true)});
    EXPECT_EQ(PoolManager::Instance.Get(), &pools);
    EXPECT_EQ(pools.PoolItems("Crate"), 3);
    EXPECT_EQ(pools.PoolItemsFree("Crate"), 3);
    std::vector<SceneObject*> got;
    // Four spawns from three copies: each one handed out moves to the back of the list, so the
    // fourth call gets the first copy again. The x position is the call's number, so 3 shows that
    // the recycled copy was moved.
    for (int i = 0; i < 4; ++i)
        got.push_back(pools.SpawnFromPool("Crate", {float(i), 0, 0}, Quaternion::Identity()));
    EXPECT_NE(got[0], got[1]);
    EXPECT_NE(got[1], got[2]);
    EXPECT_EQ(got[3], got[0]);  // recycled while still active
    EXPECT_TRUE(got[3]->ActiveSelf());
    EXPECT_EQ(got[3]->GetTransform().Position(), Vector3(3, 0, 0));
    EXPECT_EQ(pools.PoolItemsFree("Crate"), 0);

    // A free copy in the middle: the front one goes all the same (no growth needed).
    // List order now: 1, 2, 0.
    got[2]->SetActive(false);
    EXPECT_EQ(pools.SpawnFromPool("Crate", {}, Quaternion::Identity()), got[1]);
    // The free copy was passed over, so a spawn takes the front of the list without searching for
    // an inactive one.
    EXPECT_FALSE(got[2]->ActiveSelf());
    EXPECT_EQ(pools.PoolItems("Crate"), 3);

    // Dynamic pool whose only copy is out: a second one is made.
    SceneObject* first = pools.SpawnFromPool("Grow", {}, Quaternion::Identity());
    SceneObject* second = pools.SpawnFromPool("Grow", {}, Quaternion::Identity());
    EXPECT_NE(first, second);
    EXPECT_EQ(pools.PoolItems("Grow"), 2);
    first->SetActive(false);
    // The added copy went behind the first, which is therefore at the front again. It is free now,
    // so the pool stays at two.
    EXPECT_EQ(pools.SpawnFromPool("Grow", {}, Quaternion::Identity()), first);
    EXPECT_EQ(pools.PoolItems("Grow"), 2);
    EXPECT_TRUE(world.Log().Lines().empty());
}

TEST(PoolManager, MissingKeysLogOneLineEachAndGiveNothing) {
    World world;
    auto crate = Prototype("Crate");
    PoolManager& pools = Manager(world, {Pool("Crate", *crate, 1, false)});
    // Tags are case-sensitive, so "crate" does not find "Crate".
    EXPECT_EQ(pools.PoolItemsFree("crate"), 0);
    EXPECT_EQ(pools.PoolItems("Nope"), 0);
    EXPECT_EQ(pools.SpawnFromPool("Nope", {}, Quaternion::Identity()), nullptr);
    const auto& lines = world.Log().Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "<color=red>POOLER ALERT:</color> Missing tag crate");
    EXPECT_EQ(lines[1].text, "<color=red>POOLER ALERT:</color> Missing tag Nope");
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 3u);
}

TEST(PoolManager, TheFirstManagerWinsAndSurvivesLoads) {
    World world;
    auto crate = Prototype("Crate");
    PoolManager& first = Manager(world, {Pool("Crate", *crate, 1, false)});
    auto& second = world.Add<PoolManager>("Second");
    // A Ref turns false once its object is destroyed, so it can be tested after the step below, in
    // which the second manager's whole object goes.
    const Ref<SceneObject> secondObject(second.Owner());
    world.Step(1);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(PoolManager::Instance.Get(), &first);
    // Being moved to the persistent scene is what keeps the manager alive when the active scene is
    // unloaded.
    EXPECT_EQ(first.Owner().GetScene(), &world.GetEngine().PersistentScene());
}

// The copies live in the scene loaded at the manager's first frame; when it goes, the pool
// must neither count nor hand out the destroyed copies.
TEST(PoolManager, CopiesOfAnUnloadedSceneAreNeverHandedOutOrCounted) {
    World world;
    auto crate = Prototype("Crate");
    PoolManager& pools = Manager(world, {Pool("Crate", *crate, 2, false)});
    SceneObject* before = pools.SpawnFromPool("Crate", {}, Quaternion::Identity());
    Engine& engine = world.GetEngine();
    Scene& next = engine.CreateScene("Next");
    Scene& old = engine.ActiveScene();
    // The new scene has to be active before the old one goes, since the replacement copies are
    // created in the active scene.
    engine.SetActiveScene(next);
    engine.UnloadScene(old);
    world.Step(1);
    EXPECT_EQ(pools.PoolItems("Crate"), 2);
    // Both count as free although one was out before the unload: the pool was refilled with new,
    // inactive copies.
    EXPECT_EQ(pools.PoolItemsFree("Crate"), 2);
    SceneObject* after = pools.SpawnFromPool("Crate", {1, 2, 3}, Quaternion::Identity());
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->GetScene(), &next);
    EXPECT_TRUE(after->ActiveInHierarchy());
    EXPECT_TRUE(world.Log().Lines().empty());
}

TEST(CubePool, ThrownColouredAndFreeAgainFiveSecondsAfterItsSpawn) {
    World world;
    auto cube = Prototype("Cube");
    cube->AddComponent<BoxCollider>();
    auto& body = cube->AddComponent<PhysicsBody>();
    body.useGravity = false;
    cube->AddComponent<MeshRenderer>();
    cube->AddComponent<Korvane::CubePool>();
    PoolManager& pools = Manager(world, {Pool("Cube", *cube, 2, false)});
    SceneObject* copy = pools.SpawnFromPool("Cube", {0, 0, 0}, Quaternion::Identity());
    ASSERT_NE(copy, nullptr);
    // Read before any step, so the velocity was set during the spawn call itself.
    const Vector3 v = copy->GetComponent<PhysicsBody>()->velocity;
    // Sideways speeds are whole numbers from -10 to 9: -3 passes, 9.5 does not. The upward speed
    // is a fraction between 0.25 and 0.5.
    EXPECT_EQ(v.x, std::floor(v.x));
    EXPECT_GE(v.x, -10.0f);
    EXPECT_LT(v.x, 10.0f);
    EXPECT_GE(v.y, 0.25f);
    EXPECT_LE(v.y, 0.5f);
    EXPECT_EQ(v.z, std::floor(v.z));
    // Without its own material, a copy's colour would show on other objects sharing it.
    EXPECT_TRUE(copy->GetComponent<MeshRenderer>()->HasOwnMaterial());
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->GetMaterial().GetColor().a, 1.0f);
    // Checks at 4.9 and 5.1 seconds bracket the five-second lifetime without depending on the
    // exact frame.
    world.StepSeconds(4.9);
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_EQ(pools.PoolItemsFree("Cube"), 1);
    world.StepSeconds(0.2);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(pools.PoolItemsFree("Cube"), 2);
}

TEST(PoolCaller, SpawnsTenTimesASecondAndLogsTheCounts) {
    World world;
    auto cube = Prototype("Cube");
    Manager(world, {Pool("Cube", *cube, 3, true), Pool("Cube2", *cube, 4, false)});
    world.Add<Korvane::PoolCaller>("Caller");
    // Five calls fit into 0.55 seconds, and stopping halfway to the next keeps the count clear of
    // a tick's edge.
    world.StepSeconds(0.55);
    std::vector<std::string> info;
    for (const LogLine& l : world.Log().Lines())
        info.push_back(l.text);
    ASSERT_EQ(info.size(), 5u);
    // The total of 4 is that of "Cube2", the fixed pool. Two copies are out after the first call
    // and all four by the third; later calls recycle active ones, so the total stays the same.
    EXPECT_EQ(info[0], "Total: 4 Free: 2");
    EXPECT_EQ(info[2], "Total: 4 Free: 0");
    EXPECT_EQ(info[4], "Total: 4 Free: 0");
    EXPECT_EQ(PoolManager::Instance->PoolItems("Cube"), 5);  // grew by the two beyond three
}

}  // namespace
