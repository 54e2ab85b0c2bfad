/*
 * Checks three kinds of scene component by driving them in a small test world and reading the
 * scene back. The placer tests run Generate on a turned, shifted placer and compare its children
 * with the configured box, with a replayed random sequence, or with an empty result. The trigger
 * test moves two bodies through a volume and counts event calls, and the last test toggles an
 * object through its own component. A prototype's address goes into the item list, so the fixture
 * that owns the prototypes has to outlive the Generate calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/objects/CoolRandomPlacer.h"
#include "game/objects/InteractActivate.h"
#include "game/objects/TriggerArea.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/testing/World.h"

namespace {

using namespace platform;
using Korvane::CoolRandomPlacer;
using Korvane::ItemData;
using platform::testing::World;

// A template prototype: detached, so it never runs hooks.
std::unique_ptr<SceneObject> Prototype(const char* name) {
    auto p = std::make_unique<SceneObject>(name);
    // A scale other than 1 shows whether a copy kept its template's scale or got a new one.
    p->GetTransform().LocalScale({2, 2, 2});
    return p;
}

// Wraps a prototype's address with the other settings left at their defaults. The cast is needed
// because the item field takes a non-const pointer; the prototype has to stay alive while a placer
// may copy it.
ItemData Item(const SceneObject& prototype) {
    ItemData d;
    d.item = const_cast<SceneObject*>(&prototype);
    return d;
}

struct PlacerFixture {
    explicit PlacerFixture(World& world) {
        placer = &world.Add<CoolRandomPlacer>("Placer");
        // The 45 degree yaw tells world axes from the placer's own: an offset of (4, 0, 0) turned
        // by it would have a z of about 2.8 in size, outside the 0 to 2 that the first row allows.
        placer->GetTransform().SetPositionAndRotation({10, 1, 10}, Quaternion::Euler({0, 45, 0}));
        // An existing child that Generate has to remove; if it stayed, the first test would count
        // 41 children instead of 40.
        world.Create("Designer's child", &placer->Owner());
    }
    size_t Children() const { return placer->Owner().ChildCount(); }
    const Transform& Copy(size_t i) const { return placer->Owner().Child(i).GetTransform(); }

    std::unique_ptr<SceneObject> rock = Prototype("Rock");
    std::unique_ptr<SceneObject> bush = Prototype("Bush");
    CoolRandomPlacer* placer = nullptr;
};

TEST(CoolRandomPlacer, PlacesInTheWorldAxisBoxAndReplacesEveryChild) {
    struct Row {
        const char* name;
        bool centered;
        Vector3 area;
        Vector3 lo, hi;
    };
    // Uncentred, offsets run from zero to the area's size; centred, they run half of it each way,
    // so a width of 10 gives -5 to 5.
    const Row rows[] = {{"from the placer", false, {4, 0, 2}, {0, 0, 0}, {4, 0, 2}},
                        {"centred", true, {10, 0, 10}, {-5, 0, -5}, {5, 0, 5}}};
    for (const Row& row : rows) {
        World world;
        PlacerFixture f(world);
        f.placer->items = {Item(*f.rock), Item(*f.bush)};
        f.placer->centerInOrigin = row.centered;
        f.placer->area = row.area;
        f.placer->totItems = 40;
        f.placer->Generate();
        f.placer->Generate();  // replaces, never adds up
        ASSERT_EQ(f.Children(), 40u) << row.name;
        for (size_t i = 0; i < f.Children(); ++i) {
            // Taking off the placer's position leaves the drawn offset. Both areas have zero
            // height, so y must come out as exactly 0.
            const Vector3 d = f.Copy(i).Position() - Vector3(10, 1, 10);
            EXPECT_TRUE(d.x >= row.lo.x && d.x <= row.hi.x && d.z >= row.lo.z && d.z <= row.hi.z &&
                        d.y == 0.0f)
                << row.name << " " << d.x << " " << d.y << " " << d.z;
            // No random rotation: the copy takes the placer's; no random scale: the template's.
            EXPECT_NEAR(
                Quaternion::Angle(f.Copy(i).Rotation(), f.placer->GetTransform().Rotation()), 0.0f,
                0.01f);
            EXPECT_EQ(f.Copy(i).LocalScale(), Vector3(2, 2, 2));
        }
        // A count of zero still clears the previous 40 copies.
        f.placer->totItems = 0;
        f.placer->Generate();
        EXPECT_EQ(f.Children(), 0u) << row.name;
    }
}

// Seeds the generator, makes the expected draws by hand, then seeds it again with the same value
// so that Generate sees the same sequence. One extra, missing or swapped draw in the placer shifts
// the later values and fails the comparison.
TEST(CoolRandomPlacer, DrawsIndexPositionAnglesAndScaleInThatOrder) {
    World world;
    PlacerFixture f(world);
    ItemData bush = Item(*f.bush);
    bush.enableRotation = true;
    bush.rotationAxis = {1, 1, 1};
    bush.scaleAngle = {-30, 30};
    bush.enableScale = true;
    bush.scaleX = {1, 1};
    bush.scaleY = {0.5f, 3};
    bush.scaleZ = {1, 1};
    // Both entries are alike, so the drawn index does not affect the expected values, yet its draw
    // still has to be made in the replay.
    f.placer->items = {bush, bush};
    f.placer->totItems = 3;
    Random::Seed(99);
    struct Expected {
        Vector3 offset, euler, scale;
    };
    std::vector<Expected> expected;
    for (int k = 0; k < 3; ++k) {
        (void)Random::Range(0, 2);
        Expected e;
        // Separate statements fix the order of the draws, which the arguments of one constructor
        // call would not. The test sets neither area nor centerInOrigin, so these bounds also hold
        // the defaults to a centred box of 10 by 0 by 10. Draws with equal bounds are repeated
        // too, because leaving one out could shift those after it.
        e.offset.x = Random::Range(-5.0f, 5.0f);
        e.offset.y = Random::Range(0.0f, 0.0f);
        e.offset.z = Random::Range(-5.0f, 5.0f);
        e.euler.x = Random::Range(-30.0f, 30.0f);
        e.euler.y = Random::Range(-30.0f, 30.0f);
        e.euler.z = Random::Range(-30.0f, 30.0f);
        e.scale.x = Random::Range(1.0f, 1.0f);
        e.scale.y = Random::Range(0.5f, 3.0f);
        e.scale.z = Random::Range(1.0f, 1.0f);
        expected.push_back(e);
    }
    Random::Seed(99);
    f.placer->Generate();
    ASSERT_EQ(f.Children(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const Expected& e = expected[i];
        EXPECT_EQ(f.Copy(i).Position(), Vector3(10, 1, 10) + e.offset);
        // The drawn angles stand alone here: the placer's 45 degree yaw is not combined with them.
        // Comparing by angle allows for rounding.
        EXPECT_NEAR(Quaternion::Angle(f.Copy(i).Rotation(), Quaternion::Euler(e.euler)), 0.0f,
                    0.01f);
        // The drawn scale replaces the template's 2 rather than multiplying it, so x is 1.
        EXPECT_EQ(f.Copy(i).LocalScale(), e.scale);
    }
    // Guards the test data itself: equal angles could not show whether the placer draws once per
    // axis.
    EXPECT_NE(expected[0].euler.x, expected[0].euler.y);  // three separate draws
    EXPECT_EQ(expected[0].scale.x, 1.0f);
}

TEST(CoolRandomPlacer, NoItemsIsAnErrorThatPlacesNothing) {
    World world;
    PlacerFixture f(world);
    f.placer->totItems = 5;
    f.placer->Generate();
    // The designer's child is gone as well, so an empty item list does not stop the clearing.
    EXPECT_EQ(f.Children(), 0u);
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 1u);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "CoolRandomPlacer on 'Placer'"));
}

struct Counter {
    int on = 0, off = 0;
    void On() { ++on; }
    void Off() { ++off; }
};

TEST(TriggerArea, FiresForEveryEntryAndExitUnlessSwitchedOff) {
    struct Row {
        bool triggerEvent;
        int on, off;
    };
    // Two bodies enter and one leaves, hence 2 and 1; with triggerEvent off, the same moves must
    // fire nothing.
    for (const Row& row : {Row{true, 2, 1}, Row{false, 0, 0}}) {
        World world;
        SceneObject& volume = world.Create("Area");
        volume.AddComponent<BoxCollider>().isTrigger = true;
        auto& area = volume.AddComponent<Korvane::TriggerArea>();
        area.triggerEvent = row.triggerEvent;
        Counter c;
        area.activate.AddListener(Callback<>::Bind(&c, &Counter::On));
        area.deactivate.AddListener(Callback<>::Bind(&c, &Counter::Off));
        std::vector<Transform*> guys;
        for (const char* name : {"A", "B"}) {
            SceneObject& g = world.Create(name);
            // Both start outside the volume, so moving them to the centre later counts as an
            // entry.
            g.GetTransform().Position({0, 0, -5});
            g.AddComponent<SphereCollider>().radius = 0.2f;
            // Kinematic bodies stay where the test puts them instead of being pushed apart or
            // falling.
            g.AddComponent<PhysicsBody>().isKinematic = true;
            guys.push_back(&g.GetTransform());
        }
        // Lets physics see the bodies outside before they jump in; the steps after each move give
        // it time to report the change.
        world.Step(3);
        guys[0]->Position({0, 0, 0});
        // B ends up inside together with A, so the second entry has to fire although the volume is
        // already occupied.
        guys[1]->Position({0, 0.2f, 0});
        world.Step(3);
        // Only A leaves. The exit event must fire although B is still inside.
        guys[0]->Position({0, 0, 5});
        world.Step(3);
        EXPECT_EQ(c.on, row.on);
        EXPECT_EQ(c.off, row.off);
        area.Activate();  // a wired call fires whatever triggerEvent says
        area.Deactivate();
        EXPECT_EQ(c.on, row.on + 1);
        EXPECT_EQ(c.off, row.off + 1);
    }
}

TEST(InteractActivate, ShowsAndHidesItsObject) {
    World world;
    auto& door = world.Add<Korvane::InteractActivate>("Door");
    door.Activate();
    EXPECT_TRUE(door.Owner().ActiveSelf());
    door.Deactivate();
    EXPECT_FALSE(door.Owner().ActiveInHierarchy());
    // Calls through the interface to show that an inactive object can bring itself back, as a
    // plain method call does not depend on the active state.
    Korvane::IInteractable& asInterface = door;
    asInterface.Activate();  // still reachable while hidden
    EXPECT_TRUE(door.Owner().ActiveInHierarchy());
}

}  // namespace
