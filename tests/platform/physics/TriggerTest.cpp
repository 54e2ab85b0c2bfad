#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsTesting.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"

namespace physics_test {

// Destroys the other collider's object at once when something enters its trigger.
class Crusher : public platform::Component {
    PLATFORM_OBJECT(Crusher, platform::Component)

protected:
    void OnTriggerEnter(platform::Collider& other) override {
        Journal().push_back(Owner().Name() + " crushes " + other.Owner().Name());
        platform::Engine::Current().DestroyImmediate(other.Owner());
    }
};

void Crusher::Reflect(platform::Reflector<Crusher>&) {}

}  // namespace physics_test

PLATFORM_REGISTER_TYPE(physics_test::Crusher)

namespace {

using namespace platform;
using namespace physics_test;
using World = platform::testing::World;
using Lines = std::vector<std::string>;

class TriggerTest : public ::testing::Test {
protected:
    void SetUp() override { Journal().clear(); }

    // A static trigger volume 2 units across at the origin, listening.
    BoxCollider& Pool() {
        BoxCollider& pool = MakeBox(world_, "Pool", Vector3::Zero(), {2, 2, 2});
        pool.isTrigger = true;
        pool.Owner().AddComponent<Recorder>();
        return pool;
    }
    CapsuleCollider& Walker(const std::string& name, const Vector3& at) {
        CapsuleCollider& w = MakeWalker(world_, name, at);
        w.Owner().AddComponent<Recorder>();
        return w;
    }
    // The two lines of one pair's event, in dispatch order.
    static Lines Pair(const Collider& a, const Collider& b, const char* what) {
        const std::string an = a.Owner().Name(), bn = b.Owner().Name();
        const std::string la = an + " " + what + " " + bn, lb = bn + " " + what + " " + an;
        return CalledFirst(a, b) ? Lines{la, lb} : Lines{lb, la};
    }
    Lines Take() {
        Lines lines = Journal();
        Journal().clear();
        return lines;
    }

    World world_;
};

TEST_F(TriggerTest, WalkingThroughAVolumeEntersOnceAndExitsOnce) {
    BoxCollider& pool = Pool();
    CapsuleCollider& guy = Walker("Guy", {-3, 0, 0});
    // The capsule (radius 0.25) first overlaps the pool's face at x = -1 at step 9 (x = -1.2)
    // and last at step 21 (x = 1.2).
    for (int k = 0; k <= 30; ++k) {
        guy.GetTransform().Position({-3.0f + 0.2f * float(k), 0, 0});
        Steps(world_, 1);
        const Lines lines = Take();
        if (k == 9) {
            EXPECT_EQ(lines, Pair(pool, guy, "enter")) << k;
        } else if (k == 22) {
            EXPECT_EQ(lines, Pair(pool, guy, "exit")) << k;
        } else {
            EXPECT_TRUE(lines.empty()) << k << ": " << (lines.empty() ? "" : lines[0]);
        }
    }
    EXPECT_EQ(world_.Log().Count(LogLevel::Error), 0u);
}

TEST_F(TriggerTest, TwoEnterOneLeaves) {
    BoxCollider& pool = Pool();
    CapsuleCollider& a = Walker("A", {-3, 0, 0});
    CapsuleCollider& b = Walker("B", {3, 0, 0.5f});
    Steps(world_, 1);
    EXPECT_TRUE(Take().empty());

    a.GetTransform().Position({-0.5f, 0, 0});
    Steps(world_, 1);
    EXPECT_EQ(Take(), Pair(pool, a, "enter"));
    b.GetTransform().Position({0.5f, 0, 0.5f});
    Steps(world_, 5);
    EXPECT_EQ(Take(), Pair(pool, b, "enter"));
    a.GetTransform().Position({-5, 0, 0});
    Steps(world_, 5);
    EXPECT_EQ(Take(), Pair(pool, a, "exit"));
    EXPECT_EQ(b.GetComponent<Recorder>()->exits, 0);
    EXPECT_EQ(pool.GetComponent<Recorder>()->enters, 2);
    EXPECT_EQ(pool.GetComponent<Recorder>()->exits, 1);
}

TEST_F(TriggerTest, EntriesOfOneStepComeInTheOrderTheCollidersWereMade) {
    // Freed slots are taken again last-freed first: ids no longer follow creation, and a
    // scene must not play differently for what was made and destroyed before it.
    std::vector<SceneObject*> churn;
    for (int i = 0; i < 40; ++i)
        churn.push_back(&world_.Create("Churn"));
    for (SceneObject* o : churn)
        world_.GetEngine().DestroyImmediate(*o);
    BoxCollider& pool = Pool();
    std::vector<CapsuleCollider*> walkers;
    for (int i = 0; i < 4; ++i)
        walkers.push_back(&Walker(std::string("W").append(std::to_string(i)), {-5, 0, float(i)}));
    Steps(world_, 1);
    for (int i = 0; i < 4; ++i)
        walkers[size_t(i)]->GetTransform().Position({0, 0, -0.6f + 0.4f * float(i)});
    Steps(world_, 1);
    EXPECT_LT(walkers[3]->Id().index, walkers[0]->Id().index)
        << "the churn did not reorder the ids";
    // The pool was made first, so the pairs go in the walkers' order of creation.
    Lines expected;
    for (CapsuleCollider* w : walkers) {
        const Lines pair = Pair(pool, *w, "enter");
        expected.insert(expected.end(), pair.begin(), pair.end());
    }
    EXPECT_EQ(Take(), expected);
}

TEST_F(TriggerTest, VolumeDestroyedWhileOccupiedEndsThePairSilently) {
    for (const bool immediate : {false, true}) {
        BoxCollider& pool = Pool();
        CapsuleCollider& guy = Walker("Guy", {0, 0, 0});
        Steps(world_, 1);
        EXPECT_EQ(Take(), Pair(pool, guy, "enter"));
        if (immediate) {
            world_.GetEngine().DestroyImmediate(pool.Owner());
        } else {
            world_.GetEngine().Destroy(pool.Owner());
        }
        Steps(world_, 5);
        EXPECT_TRUE(Take().empty()) << immediate;
        EXPECT_EQ(guy.GetComponent<Recorder>()->exits, 0);
        // The occupant goes on as before and meets a new volume normally.
        BoxCollider& again = Pool();
        Steps(world_, 1);
        EXPECT_EQ(Take(), Pair(again, guy, "enter"));
        world_.GetEngine().DestroyImmediate(again.Owner());
        world_.GetEngine().DestroyImmediate(guy.Owner());
        Steps(world_, 1);
        EXPECT_TRUE(Take().empty());
    }
    EXPECT_EQ(world_.Log().Count(LogLevel::Error), 0u);
}

TEST_F(TriggerTest, TurningASideOffTellsOnlyTheOtherSide) {
    BoxCollider& pool = Pool();
    CapsuleCollider& guy = Walker("Guy", {0, 0, 0});
    Steps(world_, 1);
    EXPECT_EQ(Take(), Pair(pool, guy, "enter"));

    // The pool's collider is disabled: the guy hears the exit, the pool's object nothing.
    pool.Enabled(false);
    Steps(world_, 1);
    EXPECT_EQ(Take(), Lines{"Guy exit Pool"});
    pool.Enabled(true);
    Steps(world_, 1);
    EXPECT_EQ(Take(), Pair(pool, guy, "enter"));

    // The guy's object is deactivated: only the pool hears it leave.
    guy.Owner().SetActive(false);
    Steps(world_, 1);
    EXPECT_EQ(Take(), Lines{"Pool exit Guy"});
    guy.Owner().SetActive(true);
    Steps(world_, 1);
    EXPECT_EQ(Take(), Pair(pool, guy, "enter"));

    // Disabled and re-enabled between two steps: still overlapping, nothing to report.
    guy.Enabled(false);
    guy.Enabled(true);
    Steps(world_, 2);
    EXPECT_TRUE(Take().empty());

    // A trigger made solid stops being a trigger pair.
    pool.isTrigger = false;
    Steps(world_, 1);
    EXPECT_EQ(Take(), Pair(pool, guy, "exit"));
}

TEST_F(TriggerTest, AHookDestroyingItsPartnerStopsEveryLaterCall) {
    SceneObject& trap = world_.Create("Trap");
    auto& volume = trap.AddComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {2, 2, 2};
    trap.AddComponent<Crusher>();
    CapsuleCollider& victim = Walker("Victim", {0, 0, 0});
    victim.Owner().AddComponent<Recorder>();  // a second listener on the victim
    const bool trapFirst = CalledFirst(volume, victim);
    const Ref<SceneObject> victimObject(victim.Owner());
    Steps(world_, 1);
    const Lines lines = Take();
    EXPECT_FALSE(victimObject);
    // Whoever is called first, the victim never hears of the trap after it is gone.
    if (trapFirst) {
        EXPECT_EQ(lines, Lines{"Trap crushes Victim"});
    } else {
        EXPECT_EQ(lines, (Lines{"Victim enter Trap", "Victim enter Trap", "Trap crushes Victim"}));
    }
    Steps(world_, 3);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(world_.Log().Count(LogLevel::Error), 0u);
}

TEST_F(TriggerTest, PairsNeedABodyOnOneSide) {
    BoxCollider& pool = Pool();
    // Static colliders in a static trigger: nothing to report.
    MakeBox(world_, "Rock", {0, 0, 0}, {0.5f, 0.5f, 0.5f}).Owner().AddComponent<Recorder>();
    physics_test::MakeSphere(world_, "Pebble", {0, 0, -5}, 0.5f).isTrigger = true;
    MakeBox(world_, "Stone", {0, 0, -5}, {0.5f, 0.5f, 0.5f}).Owner().AddComponent<Recorder>();
    Steps(world_, 2);
    EXPECT_TRUE(Take().empty());

    // A character controller counts as a body.
    auto& hero = world_.Add<CharacterController>("Hero");
    hero.GetTransform().Position({0, 0, -5});
    hero.Owner().AddComponent<Recorder>();
    Steps(world_, 1);
    EXPECT_EQ(Take(), Lines{"Hero enter Pebble"});  // the pebble has no listener
    world_.GetEngine().DestroyImmediate(hero.Owner());

    // A trigger on a child object reports to the child and to its body's object.
    SceneObject& rider = world_.Create("Rider");
    rider.GetTransform().Position({10, 0, 0});
    rider.AddComponent<PhysicsBody>().isKinematic = true;
    rider.AddComponent<Recorder>();
    SceneObject& sensor = world_.Create("Sensor", &rider);
    auto& zone = sensor.AddComponent<SphereCollider>();
    zone.isTrigger = true;
    zone.radius = 0.3f;
    sensor.AddComponent<Recorder>();
    Steps(world_, 1);
    EXPECT_TRUE(Take().empty());
    rider.GetTransform().Position({0, 0.7f, 0.5f});
    Steps(world_, 1);
    const Lines lines = Take();
    const Lines poolFirst{"Pool enter Sensor", "Sensor enter Pool", "Rider enter Pool"};
    const Lines sensorFirst{"Sensor enter Pool", "Rider enter Pool", "Pool enter Sensor"};
    EXPECT_EQ(lines, CalledFirst(pool, zone) ? poolFirst : sensorFirst);
    EXPECT_EQ(zone.AttachedBody(), rider.GetComponent<PhysicsBody>());
}

}  // namespace
