/*
 * Follows boids through their life: flung out of a start object, slowed by drag, then homing on an
 * end object where they count as arrived and disappear. Flock sets up the 2D world, a boid
 * template and a manager whose arrival event feeds a counter. Live boids are children of the start
 * object, so its child count tells how many are still under way. The manager tests spawn whole
 * swarms, while the last test builds a single boid by hand to time the change from burst to
 * homing.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/objects/FlockBoid.h"
#include "game/objects/FlockManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2DSettings.h"
#include "platform/testing/World.h"

namespace {

using namespace platform;
using platform::testing::World;

struct Arrivals {
    int count = 0;
    void Add() { ++count; }
};

// A canvas-sized flock: pixels, with the 2D world scaled to match.
struct Flock {
    explicit Flock(World& world) {
        SceneObject& settings = world.Create("2D");
        // Inactive while the scale and gravity are filled in, so the settings take effect with the
        // final values.
        settings.SetActive(false);
        auto& s = settings.AddComponent<Physics2DSettings>();
        s.unitsPerMeter = 100.0f;
        s.gravity = {0, 0};
        settings.SetActive(true);

        // The template is made outside the world and owned here, so it does not fly itself. It has
        // to outlive each SpawnBoids call that copies it.
        boid = std::make_unique<SceneObject>("Boid");
        // Boids pass through each other: knocked about by their neighbours they would orbit.
        auto& collider = boid->AddComponent<CircleCollider2D>();
        collider.radius = 8.0f;
        collider.isTrigger = true;
        boid->AddComponent<FlockBoid>();
        start = &world.Create("Start");
        end = &world.Create("End");
        // The target lies 500 pixels from the start (400 across, 300 up), and a boid arrives on
        // touching its 30-pixel trigger circle.
        end->GetTransform().Position({400, 300, 0});
        auto& target = end->AddComponent<CircleCollider2D>();
        target.radius = 30.0f;
        target.isTrigger = true;
        manager = &world.Add<FlockManager>("Flock");
        manager->StartPoint = start;
        manager->EndPoint = end;
        manager->Boid = boid.get();
        manager->OnBoidDestroy.AddListener(Callback<>::Bind(&arrivals, &Arrivals::Add));
    }
    // Valid while the boid is under way. Arrived boids leave the start object, which shifts the
    // numbering of the rest.
    FlockBoid& BoidAt(size_t i) const { return *start->Child(i).GetComponent<FlockBoid>(); }

    std::unique_ptr<SceneObject> boid;
    SceneObject* start;
    SceneObject* end;
    FlockManager* manager;
    Arrivals arrivals;
};

TEST(FlockManager, EveryBoidOfEverySwarmBurstsHomesAndArrivesOnce) {
    World world;
    Flock f(world);
    f.manager->SpawnBoids();
    ASSERT_EQ(f.start->ChildCount(), 25u);
    for (size_t i = 0; i < 25; ++i) {
        const FlockBoid& b = f.BoidAt(i);
        EXPECT_EQ(b.Speed, 2000.0f);
        EXPECT_EQ(b.InitialBurst, 0.5f);
        // The base drag is 5 and a random part of up to 3 is added per boid, which makes the swarm
        // spread out unevenly.
        EXPECT_GE(b.BurstDrag, 5.0f);
        EXPECT_LE(b.BurstDrag, 8.0f);
        EXPECT_NEAR(b.Direction.Magnitude(), 1.0f, 1e-5f);
        EXPECT_EQ(b.EndPoint.Get(), f.end);
    }
    world.Step(1);
    // Flung out at 1,000 pixels a second (Box2D alone would cap that at 100).
    const auto* rb = f.BoidAt(0).Owner().GetComponent<PhysicsBody2D>();
    ASSERT_NE(rb, nullptr);
    // The burst is 2000 * 0.5 = 1000. One step of 0.02 s at the highest drag, 8, takes off at most
    // 16 percent, leaving 840, so 800 is a safe lower limit.
    EXPECT_GT(rb->velocity.Magnitude(), 800.0f);
    EXPECT_FALSE(f.BoidAt(0).IsHoming());
    f.manager->SpawnBoids();  // a second swarm before the first arrived
    world.StepSeconds(10.0);
    // Two swarms of 25. A boid reported twice or lost on the way would change the sum.
    EXPECT_EQ(f.arrivals.count, 50);

    EXPECT_EQ(f.start->ChildCount(), 0u);
    EXPECT_TRUE(world.Log().Lines().empty());
}

TEST(FlockManager, FixedDragNoBoidsAndABadTemplate) {
    World world;
    Flock f(world);
    // Without the random part the drag is exactly the base value.
    f.manager->BurstDragRandom = 0.0f;
    f.manager->BoidCount = 4;
    f.manager->SpawnBoids();
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(f.BoidAt(i).BurstDrag, 5.0f);
    f.manager->BoidCount = 0;
    f.manager->SpawnBoids();
    EXPECT_EQ(f.start->ChildCount(), 4u);
    f.boid->GetComponent<FlockBoid>()->Enabled(false);
    auto plain = std::make_unique<SceneObject>("Plain");
    f.manager->Boid = plain.get();
    f.manager->BoidCount = 3;
    f.manager->SpawnBoids();
    world.Step(1);
    EXPECT_EQ(f.start->ChildCount(), 4u);
    // Three boids were asked for but one error is logged, so the template is checked once per call
    // and nothing is spawned.
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 1u);
    EXPECT_TRUE(
        world.Log().Contains(LogLevel::Error, "the Boid template 'Plain' has no FlockBoid"));
}

TEST(FlockBoid, LeavesTheBurstBelowTenPerSecondAndWithoutDirectionHomesAtOnce) {
    struct Row {
        Vector2 direction;
        double homingAfter;  // seconds
    };
    // Drag 5 at 50 steps a second: 1,000 falls below 10 after 49 steps, just under a second.
    for (const Row& row : {Row{{1, 0}, 0.98}, Row{{0, 0}, 0.0}}) {
        // Each step at drag 5 divides the speed by 1 + 5 * 0.02 = 1.1. After 48 steps 1000 is down
        // to about 10.3, after 49 to about 9.4, which gives the 0.98 s in the first row.
        World world;
        Flock f(world);
        SceneObject& o = world.Create("Lone", f.start);
        o.SetActive(false);
        o.AddComponent<CircleCollider2D>().radius = 8.0f;
        auto& b = o.AddComponent<FlockBoid>();
        b.EndPoint = f.end;
        b.Direction = row.direction;
        b.Speed = 2000.0f;
        b.InitialBurst = 0.5f;
        b.BurstDrag = 5.0f;
        o.SetActive(true);
        world.Step(1);
        EXPECT_EQ(b.IsHoming(), row.homingAfter == 0.0);
        if (row.homingAfter > 0) {
            // The two samples lie on either side of the expected moment, at about 0.88 s and 1.03
            // s.
            world.StepSeconds(row.homingAfter - 0.1);
            EXPECT_FALSE(b.IsHoming());
            world.StepSeconds(0.15);
            EXPECT_TRUE(b.IsHoming());
            // Homing drops the burst's drag, which would otherwise keep slowing the boid on its
            // way to the target.
            EXPECT_EQ(o.GetComponent<PhysicsBody2D>()->linearDrag, 0.0f);
        }
        world.StepSeconds(3.0);
        EXPECT_EQ(f.start->ChildCount(), 0u);  // arrived and gone
    }
}

}  // namespace
