/*
 * Checks what a gate does to the follower that touches it, depending on its tinted flag. The first
 * test drops a small gate onto one standing follower and compares the final position, crew
 * membership, animation and use of random numbers with values worked out beforehand. The second
 * sends a whole crew through a wide gate and checks how many survive and which event ends the
 * level. Expected values are captured before the gate appears, because the gate changes the crew
 * list and moves the follower.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CrewFixture.h"
#include "platform/math/Random.h"
#include "platform/tween/Tweens.h"

namespace {

using namespace platform;
using crew_test::CrewFixture;
using Korvane::PathFollower;
using platform::testing::World;

// Gates sit on a layer the ground probes do not see.
const int32_t kGateLayer = 2;

TEST(Filter, TintedPassesToItsPlaceAtTheEndUntintedStopsAndLeaves) {
    struct Row {
        size_t guy;
        bool tinted;
        int index;  // its place as the follower reads it: the last one of the list reads 0
    };
    const Row rows[] = {{0, true, 0},  {2, true, 2},  {0, false, 0},
                        {2, false, 2}, {4, false, 0}, {4, true, 0}};
    for (const Row& row : rows) {
        World world;
        CrewFixture f(world, 5);
        PathFollower& guy = f.Guy(row.guy);
        // The flag is set directly, without going through the colour, since the gate's decision
        // depends on the flag.
        guy.colorManager->tinted = row.tinted;
        SceneObject& crewObject = f.crew->Owner();
        const Vector3 before = guy.GetTransform().Position();
        const std::string animation = CrewFixture::State(guy);
        const Vector3 end = f.track->GetPositionAtTime(1.0f).pos;
        const char* name = row.tinted ? "tinted" : "untinted";

        // The tinted one draws its sideways spread once; the untinted one draws nothing.
        Random::Seed(9);
        const float side = Random::Range(-1.0f, 1.0f);
        const uint32_t afterOne = Random::NextBits();
        Random::Seed(9);
        const uint32_t afterNone = Random::NextBits();
        // Seeded the same way for the third time, so the gate draws from the same point as the two
        // predictions. The next raw number then tells how many draws it made.
        Random::Seed(9);
        f.Volume("Gate", "Filter", kGateLayer, CrewFixture::Body(guy));
        world.Step(3);
        EXPECT_EQ(Random::NextBits(), row.tinted ? afterOne : afterNone) << name << row.guy;

        EXPECT_FALSE(guy.Enabled()) << name << row.guy;
        EXPECT_FALSE(guy.moving);
        EXPECT_FALSE(guy.canMoveInput);
        EXPECT_EQ(CrewFixture::Model(guy).GetComponent<Korvane::Filter>(), nullptr);
        if (row.tinted) {
            EXPECT_TRUE(f.InCrew(guy)) << row.guy;
            EXPECT_EQ(f.CrewSize(), 5u);
            EXPECT_EQ(f.crew->getColoredGuys(), 1);
            EXPECT_EQ(guy.Owner().Parent(), &crewObject);
            EXPECT_EQ(CrewFixture::State(guy), animation);  // its animation is left alone
        } else {
            EXPECT_FALSE(f.InCrew(guy)) << row.guy;
            EXPECT_EQ(f.CrewSize(), 4u);
            EXPECT_EQ(guy.Owner().Parent(), crewObject.Parent());
            EXPECT_EQ(CrewFixture::State(guy), "Frustrated");
        }

        // A second gate does nothing more.
        f.Volume("Second gate", "Filter", kGateLayer, CrewFixture::Body(guy));
        // Longer than the slide takes, so the final position can be compared and no tween may be
        // left on the follower.
        world.StepSeconds(1.1);
        // For index 2 a tinted follower ends 2 * 0.3 = 0.6 beyond the end of the track, shifted
        // sideways by the drawn amount; an untinted one ends 2 * 0.05 = 0.1 ahead of where it
        // stood. With index 0 that forward shift vanishes.
        const Vector3 expected =
            row.tinted
                ? end + Vector3::Right() * side + Vector3::Forward() * (float(row.index) * 0.3f)
                : before + Vector3::Forward() * (float(row.index) * 0.05f);
        EXPECT_NEAR(Vector3::Distance(guy.GetTransform().Position(), expected), 0.0f, 1e-4f)
            << name << row.guy;
        EXPECT_EQ(f.CrewSize(), row.tinted ? 5u : 4u);
        EXPECT_FALSE(Tweens::IsTweening(&guy.GetTransform()));
        EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);
    }
}

TEST(Filter, OnlyTintedFollowersCrossAGateBeforeTheEnd) {
    struct Row {
        const char* name;
        std::vector<size_t> tinted;
        int endLevel, gameOver;
    };
    const Row rows[] = {{"half tinted", {0, 2, 5}, 1, 0}, {"none tinted", {}, 0, 1}};
    for (const Row& row : rows) {
        World world;
        CrewFixture f(world, 6);
        for (size_t i : row.tinted)
            f.Guy(i).colorManager->tinted = true;
        // Halfway along the 40-unit track and 12 wide, from x = -6 to x = 6, so the formation
        // cannot walk around it.
        f.Volume("Gate", "Filter", kGateLayer, {0, 1, 20}, {12, 3, 0.5f});
        f.crew->StartLevel();
        // Time enough to reach and cross the gate and, if anybody is left, to finish the track.
        world.StepSeconds(6.0);
        EXPECT_EQ(f.CrewSize(), row.tinted.size()) << row.name;
        EXPECT_EQ(f.crew->getColoredGuys(), int(row.tinted.size())) << row.name;
        // The two events exclude each other: survivors bring the level to its end, while losing
        // the last follower ends the game.
        EXPECT_EQ(f.events.endLevel, row.endLevel) << row.name;
        EXPECT_EQ(f.events.gameOver, row.gameOver) << row.name;
        EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);
    }
}

}  // namespace
