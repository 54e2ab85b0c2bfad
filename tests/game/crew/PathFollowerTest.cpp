/*
 * Checks a crew follower one behaviour at a time in a level built in code: its slot, steering,
 * pushing, ground height, falling, the end of the track, waiting and being splatted. The tests
 * build a CrewWorld and step it before they touch a follower, because the crew spawns its
 * followers in the first Step and Guy() throws when the index is not there yet. They then set
 * fields directly, step again and read the position, the height or the animator's state.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/Engine.h"
#include "services/haptics/VibrationEvents.h"
#include "tests/game/crew/CrewWorld.h"

namespace {

using crewtest::CrewWorld;
using crewtest::Options;
using crewtest::State;
using Korvane::PathFollower;
using platform::Vector3;

// Counts soft buzzes for as long as it lives. The event is static and keeps this object's address,
// so the destructor must unsubscribe the same pair, and a Haptics must not be copied or moved.
struct Haptics {
    int soft = 0;
    void Soft() { ++soft; }
    Haptics() { VibrationEvents::OnSoft.Subscribe(this, &Haptics::Soft); }
    ~Haptics() { VibrationEvents::OnSoft.Unsubscribe(this, &Haptics::Soft); }
};

platform::SphereCollider& Ball(CrewWorld& w, const Vector3& at, int layer,
                               platform::SceneObject* parent = nullptr) {
    platform::SceneObject& o = w.world.Create("Ball", parent);
    // Kept inactive until radius, layer and position are set, so that the ball enters the physics
    // world complete.
    o.SetActive(false);
    auto& ball = o.AddComponent<platform::SphereCollider>();
    ball.radius = 0.1f;
    o.Layer(layer);
    o.GetTransform().Position(at);
    o.SetActive(true);
    return ball;
}

TEST(PathFollower, StandsInItsSlotBeforeTheStartFacingAlongTheTrack) {
    CrewWorld w;
    w.world.Step();
    PathFollower& g = w.Guy(1);
    g.offset = Vector3(-0.9f, 0.0f, -0.45f);
    w.world.Step(3);
    // The level has not started, so the track point is still the origin and the slot's offset
    // comes out unchanged as the position, hence the exact comparison.
    EXPECT_EQ(g.GetTransform().Position(), Vector3(-0.9f, 0.0f, -0.45f))
        << g.GetTransform().Position().x << " " << g.GetTransform().Position().z;
    EXPECT_EQ(g.GetTransform().Forward(), Vector3(0, 0, 1));
    EXPECT_EQ(g.TerrainHeight(), 0.0f);
}

TEST(PathFollower, SteeringIsClampedByTheSlotAndTheRange) {
    CrewWorld w;
    w.world.Step();
    PathFollower& g = w.Guy(1);
    g.offset.x = 0.45f;
    g.maxMovement = 1.25f;
    // The limit applies to slot and steering together: 0.45 plus the steering must stay within
    // -1.25..1.25. That leaves 1.25 - 0.45 = 0.8 to one side and -1.25 - 0.45 = -1.7 to the other.
    g.movementOffset = 3.0f;
    w.world.Step();
    EXPECT_NEAR(g.movementOffset, 0.8f, 1e-6f);
    g.movementOffset = -3.0f;
    w.world.Step();
    EXPECT_NEAR(g.movementOffset, -1.7f, 1e-6f);
}

// One running follower, one physics step, with and without colliders near it: the
// difference of its new x is the average push times k (0.02 x 10 x 1 x 0.5 = 0.1).
TEST(PathFollower, NeighboursPushWithinTheSpreadRadius) {
    // A single neighbour pushes by 1.5 whether it is 1 or 0.5 units away, so distance decides only
    // if it counts. In the row with ownHat the extra collider sits at the follower's own position:
    // it adds no push but is counted in the average, which gives -1.5 / 2 = -0.75.
    const struct {
        const char* name;
        float lastMovement;
        std::vector<Vector3> neighbours;  // relative to the follower
        bool ownHat;                      // another collider on the follower, not its model
        int layer;
        float push;
    } rows[] = {
        {"centre: radius 1.5 reaches 1 unit", 0.0f, {{1, 0, 0}}, false, 8, -1.5f},
        {"steered fully: radius 0.5 does not", 1.25f, {{1, 0, 0}}, false, 8, 0.0f},
        {"opposite neighbours cancel", 0.0f, {{1, 0, 0}, {-1, 0, 0}}, false, 8, 0.0f},
        {"only the model is left out", 0.0f, {{1, 0, 0}}, true, 8, -0.75f},
        {"obstacles push too", 0.0f, {{0.5f, 0, 0}}, false, 9, -1.5f},
        {"other layers do not", 0.0f, {{0.5f, 0, 0}}, false, 0, 0.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        float x[2] = {};
        // Both passes build the same world and differ only in the balls, so subtracting one x from
        // the other removes whatever movement the two have in common.
        for (int with = 0; with < 2; ++with) {
            Options o;
            o.guys = 1;
            o.speed = 1000.0f;  // the crew (the follower's parent) all but stands still
            CrewWorld w(o);
            w.world.Step();
            PathFollower& g = w.Guy(0);
            // Both values are equal, so the follower counts as steered this far while the steering
            // itself does not change during the measured step.
            g.lastMovementOffset = g.movementOffset = row.lastMovement;
            g.maxMovement = 1.25f;
            w.crew->StartLevel();
            w.world.Step(5);
            const Vector3 at = g.GetTransform().Position();
            if (with) {
                for (const Vector3& n : row.neighbours)
                    Ball(w, at + n, row.layer);
                if (row.ownHat) Ball(w, at, 8, &g.Owner());
                // The balls were placed through their transforms just now; this brings the physics
                // world up to date so that the one step measured below finds them there.
                platform::Physics::SyncTransforms();
            }
            w.world.Step();
            x[with] = g.GetTransform().Position().x;
        }
        EXPECT_NEAR(x[1] - x[0], row.push * 0.1f, 1e-4f);
    }
}

TEST(PathFollower, GroundAboveIsTakenAtOnceGroundBelowIsApproached) {
    // Lower ground is approached by a share of the distance per step: 0.02 s x 4 = 8%, so with the
    // ground at -0.3 the first step reaches -0.024.
    const struct {
        float top;
        float after;
    } rows[] = {{0.3f, 0.3f}, {-0.3f, -0.3f * 0.02f * 4.0f}, {0.0f, 0.0f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.top);
        Options o;
        // The default ground has its top at 0 and would cover the lower box of the second row.
        o.ground = false;
        o.guys = 1;
        CrewWorld w(o);
        w.Ground(row.top, -20.0f, 40.0f);
        w.world.Step();  // spawn and the first step, standing at height 0
        EXPECT_NEAR(w.Guy(0).TerrainHeight(), row.after, 1e-6f);
    }
}

TEST(PathFollower, FallingAndLandingPlayTheirTriggersAndBuzz) {
    const struct {
        const char* name;
        float pos;
        const char* fall;
        int fallHaptics;
    } rows[] = {{"on the track", 0.0f, "jumpOff", 1}, {"past the end", 1.0f, "jumpCanvas", 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Options o;
        o.guys = 1;
        CrewWorld w(o);
        w.world.Step(2);
        PathFollower& g = w.Guy(0);
        g.pos = row.pos;
        // Created after the first steps, so that buzzes from spawning are not counted.
        Haptics haptics;
        // The ground is the only box in this world, as followers carry capsules, so the first one
        // found is the right one.
        auto* box = w.world.GetEngine().FindFirst<platform::BoxCollider>();
        box->Owner().SetActive(false);
        w.world.Step();
        EXPECT_TRUE(g.Falling());
        EXPECT_EQ(State(g), row.fall);
        EXPECT_EQ(haptics.soft, row.fallHaptics);
        // The trigger and the buzz belong to the change into falling, not to each step spent in
        // it.
        w.world.Step(2);  // still falling: nothing more
        EXPECT_EQ(haptics.soft, row.fallHaptics);
        box->Owner().SetActive(true);
        w.world.Step();
        EXPECT_FALSE(g.Falling());
        EXPECT_EQ(State(g), "run");
        // Landing buzzes in both rows, so the totals are 2 on the track and 1 past the end.
        EXPECT_EQ(haptics.soft, row.fallHaptics + 1);
    }
}

TEST(PathFollower, WithoutGroundTheCorrectionFallsFasterEveryStep) {
    Options o;
    o.ground = false;
    o.guys = 1;
    CrewWorld w(o);
    w.world.Step();
    // Each of the two steps lowers the height by 0.02 x 4 = 0.08.
    EXPECT_NEAR(w.Guy(0).TerrainHeight(), -0.08f, 1e-6f);
    w.world.Step();
    EXPECT_NEAR(w.Guy(0).TerrainHeight(), -0.16f, 1e-6f);
}

TEST(PathFollower, GetIndexSearchesAllButTheLast) {
    Options o;
    o.guys = 5;
    CrewWorld w(o);
    w.world.Step();
    EXPECT_EQ(w.Guy(0).GetIndex(), 0);
    EXPECT_EQ(w.Guy(1).GetIndex(), 1);
    EXPECT_EQ(w.Guy(3).GetIndex(), 3);
    // The last follower gets 0, and so does one that is no longer in the list, so a result of 0
    // does not prove that the follower is the first.
    EXPECT_EQ(w.Guy(4).GetIndex(), 0);
    // Taken before the removal, because afterwards Guy(2) is the follower that used to be at 3.
    PathFollower& out = w.Guy(2);
    w.crew->RemoveFromList(&out);
    EXPECT_EQ(out.GetIndex(), 0);
    EXPECT_EQ(w.Guy(2).GetIndex(), 2);
}

TEST(PathFollower, AtTheEndTintedFollowersRunOnUntintedOnesStop) {
    for (const bool tinted : {true, false}) {
        SCOPED_TRACE(tinted);
        Options o;
        o.guys = 1;
        CrewWorld w(o);
        w.world.Step();
        PathFollower& g = w.Guy(0);
        if (tinted) g.colorManager->color(platform::Color(0, 0, 1, 1));
        w.crew->StartLevel();
        w.world.Step(3);
        g.pos = 1.0f;
        w.crew->Enabled(false);  // the crew no longer pushes pos on
        // Measured only once the crew is switched off: the follower is its child, and a moving
        // crew would carry it along and spoil both distances.
        const Vector3 before = g.GetTransform().Position();
        w.world.Step(5);
        const Vector3 moved = g.GetTransform().Position() - before;
        if (tinted) {
            // Five steps of 0.02 s at 10 units per second make 1 unit along the track.
            EXPECT_NEAR(moved.z, 5 * 10 * 0.02f, 1e-4f);
            EXPECT_TRUE(g.moving);
            EXPECT_EQ(State(g), "run");
        } else {
            EXPECT_EQ(moved, Vector3::Zero());
            EXPECT_FALSE(g.moving);
            EXPECT_EQ(State(g), "idle");
        }
    }
}

TEST(PathFollower, WaitingSwitchesTheFollowerOffAndJoiningFindsTheCrew) {
    CrewWorld w;
    w.world.Step();
    auto& waiting = *w.MakeFollower(w.world, "Waiting").GetComponent<PathFollower>();
    waiting.IsWaiting(true);
    EXPECT_FALSE(waiting.Enabled());
    EXPECT_FALSE(waiting.canMoveInput);
    waiting.IsWaiting(false);
    EXPECT_TRUE(waiting.Enabled());
    EXPECT_TRUE(waiting.canMoveInput);
    EXPECT_TRUE(waiting.moving);
    EXPECT_EQ(waiting.target.Get(), w.crew);

    // No crew in the scene: no target; the follower then stays put (a data error).
    w.world.GetEngine().DestroyImmediate(w.crew->Owner());
    auto& lonely = *w.MakeFollower(w.world, "Lonely").GetComponent<PathFollower>();
    lonely.IsWaiting(true);
    lonely.IsWaiting(false);
    // Leaving the waiting state looks for a crew; when there is none, the target stays empty and
    // the steps below must run without logging an error.
    EXPECT_FALSE(lonely.target);
    w.world.Step(3);
    EXPECT_EQ(w.world.Log().Count(platform::LogLevel::Error), 0u);
}

TEST(PathFollower, DancesAreDrawnFromAllFour) {
    Options o;
    o.guys = 40;
    CrewWorld w(o);
    w.world.Step();
    w.crew->EndLevel();
    w.world.Step();
    std::set<std::string> seen;
    // The set drops repeats, and comparing it whole also rules out a state that is not a dance. If
    // the four are equally likely, 40 draws miss one of them about 4 times in 100,000.
    for (size_t i = 0; i < 40; ++i)
        seen.insert(State(w.Guy(i)));
    EXPECT_EQ(seen, (std::set<std::string>{"dance1", "dance2", "dance3", "dance4"}));
}

TEST(PathFollower, SplatLeavesTheDecalAndTheCrewForgetsTheFollower) {
    CrewWorld w;
    w.world.Step();
    PathFollower& g = w.Guy(1);
    platform::SceneObject& decal = w.world.Create("Splat", &g.Owner());
    decal.SetActive(false);
    g.projector = &decal;
    // The Ref turns false once the follower is destroyed, while g is a plain reference and must
    // not be used after the next Step.
    platform::Ref<PathFollower> ref = &g;
    g.Splat();
    EXPECT_TRUE(decal.ActiveSelf());
    // The decal moves from the follower to the crew, so it is not destroyed together with the
    // follower.
    EXPECT_EQ(decal.Parent(), &w.crew->Owner());
    w.world.Step();
    EXPECT_FALSE(ref);
    w.crew->StartLevel();
    w.world.Step(2);
    EXPECT_EQ(w.crew->getCrewSize(), 2);
    EXPECT_EQ(w.crew->getColoredGuys(), 0);
}

}  // namespace
