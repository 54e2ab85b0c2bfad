#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/ObjectTemplate.h"
#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "support/AllocCounter.h"
#include "tests/game/crew/CrewWorld.h"

namespace {

using crewtest::CrewWorld;
using crewtest::Options;
using crewtest::State;
using Korvane::PathFollower;
using platform::Vector3;

constexpr float kJitter = 0.1125f;

TEST(CrewController, StartFormationSpawnsNamedFollowersInRowsOfThree) {
    Options o;
    o.guys = 10;
    CrewWorld w(o);
    w.prototype->GetComponent<PathFollower>()->offset = Vector3(0.3f, 0.2f, 0.1f);
    w.world.Step();
    ASSERT_EQ(w.crew->getCrewSize(), 10);
    const float x[] = {-0.9f, -0.45f, 0.0f, 0.45f, 0.9f, -0.45f, 0.0f, 0.45f, 0.9f};
    const float z[] = {-0.45f, -0.45f, -0.45f, -0.9f, -0.9f, -0.9f, -1.35f, -1.35f, -1.35f};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        PathFollower& g = w.Guy(size_t(i));
        EXPECT_EQ(g.Owner().Name(), std::string("follower_").append(std::to_string(i)));
        EXPECT_EQ(g.Owner().Parent(), &w.crew->Owner());
        EXPECT_TRUE(g.Owner().ActiveInHierarchy());
        EXPECT_EQ(g.target.Get(), w.crew);
        EXPECT_EQ(g.spline.Get(), w.track);
        EXPECT_EQ(g.pos, 0.0f);
        if (i == 0) {
            // The first follower keeps the template's values.
            EXPECT_EQ(g.offset, Vector3(0.3f, 0.2f, 0.1f));
            EXPECT_EQ(g.movementDelay, 1.0f);
            continue;
        }
        EXPECT_NEAR(g.movementDelay, 0.9f - 0.05f * float(i - 1), 1e-6f);
        EXPECT_NEAR(g.offset.x, x[i - 1], kJitter + 1e-6f);
        EXPECT_NEAR(g.offset.z, z[i - 1], kJitter + 1e-6f);
        EXPECT_EQ(g.offset.y, 0.2f);  // left at the template's value
    }
    // The jitter really is drawn: not every slot sits on its exact grid value.
    int offGrid = 0;
    for (int i = 1; i < 10; ++i)
        offGrid += std::fabs(w.Guy(size_t(i)).offset.x - x[i - 1]) > 1e-4f;
    EXPECT_GT(offGrid, 5);
    // The crew stands on the start of the track, facing along it.
    EXPECT_EQ(w.crew->GetTransform().Position(), Vector3(0, 0, 0));
    EXPECT_EQ(w.crew->GetTransform().Forward(), Vector3(0, 0, 1));
    EXPECT_EQ(w.world.Log().Lines().size(), 0u);
}

TEST(CrewController, SpawnsFromAnObjectTemplateAsWell) {
    CrewWorld w;
    auto proto = std::make_unique<platform::SceneObject>("Follower");
    proto->AddComponent<PathFollower>().maxMovement = 2.0f;
    auto tmpl = std::make_unique<platform::ObjectTemplate>();
    tmpl->SetPrototype(std::move(proto));
    w.crew->followerPrefab = tmpl->Prototype();
    w.world.Step();
    ASSERT_EQ(w.crew->getCrewSize(), 3);
    for (size_t i = 0; i < 3; ++i) {
        PathFollower& g = w.Guy(i);
        EXPECT_EQ(g.Owner().Name(), std::string("follower_").append(std::to_string(i)));
        EXPECT_EQ(g.Owner().GetScene(), w.crew->Owner().GetScene());
        EXPECT_TRUE(g.IsActiveAndEnabled());
        EXPECT_EQ(g.maxMovement, 2.0f);
    }
    EXPECT_EQ(tmpl->Prototype()->GetScene(), nullptr);  // the template itself stays detached
}

TEST(CrewController, BadFollowerDataIsReportedOnce) {
    const struct {
        const char* name;
        int setup;
        const char* message;
    } rows[] = {
        {"no template", 0, "CrewController 'Crew': followerPrefab is not set"},
        {"no track", 1, "CrewController 'Crew': spline is not set"},
        {"template without follower", 2,
         "CrewController 'Crew': followerPrefab 'Empty' has no PathFollower on its root"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CrewWorld w;
        if (row.setup == 0) w.crew->followerPrefab = nullptr;
        if (row.setup == 1) w.crew->spline = nullptr;
        platform::SceneObject& empty = w.world.Create("Empty");
        empty.SetActive(false);
        if (row.setup == 2) w.crew->followerPrefab = &empty;
        w.world.Step(3);
        EXPECT_EQ(w.crew->getCrewSize(), 0);
        ASSERT_EQ(w.world.Log().Lines().size(), 1u);
        EXPECT_TRUE(w.world.Log().Contains(platform::LogLevel::Error, row.message));
        EXPECT_EQ(w.crew->Owner().ChildCount(), 0u);
    }
}

// Pointer x per frame (negative: released) and what the crew holds after that frame.
TEST(CrewController, DragsSteerWithinTheRangeFromTheSecondFrameOn) {
    CrewWorld w;
    w.crew->maxOffsetX = 0.5f;
    w.world.Step();
    w.crew->StartLevel();
    // 1080 px wide: a drag of 540 px sweeps the whole range of 1 unit.
    const struct {
        float x;
        float total;
        float delta;
    } frames[] = {
        {0.0f, 0.0f, 0.0f},     // the drag begins on the left edge: only recorded
        {54.0f, 0.1f, 0.1f},    // 54 px = 0.1 units
        {324.0f, 0.5f, 0.5f},   // clamped at +0.5
        {1080.0f, 0.5f, 1.4f},  // stays clamped
        {-1.0f, 0.5f, 0.0f},    // released: no change, delta zero at once
        {540.0f, 0.5f, 0.0f},   // a new drag only records
        {0.0f, -0.5f, -1.0f},   // and is clamped the other way
    };
    bool held = false;
    for (const auto& f : frames) {
        if (f.x < 0.0f) {
            platform::Input::PushPointer(platform::PointerAction::Up, {0.0f, 100.0f});
            held = false;
        } else {
            platform::Input::PushPointer(
                held ? platform::PointerAction::Move : platform::PointerAction::Down,
                {f.x, 100.0f});
            held = true;
        }
        w.world.Step();
        SCOPED_TRACE(f.x);
        EXPECT_NEAR(w.crew->TotMovement(), f.total, 1e-5f);
        EXPECT_NEAR(w.crew->DeltaMovement(), f.delta, 1e-5f);
    }
    // The steering target is the crew's position moved along its right axis, clamped by
    // the asking follower's own range.
    const Vector3 p = w.crew->GetTransform().Position();
    EXPECT_EQ(w.crew->getTarget(1.25f), p + Vector3(-0.5f, 0, 0));
    EXPECT_EQ(w.crew->getTarget(0.2f), p + Vector3(-0.2f, 0, 0));
}

TEST(CrewController, SteeringIncrementsReachOnlyFollowersTakingInput) {
    CrewWorld w;
    w.world.Step();
    w.crew->StartLevel();
    w.Guy(1).canMoveInput = false;
    platform::Input::PushPointer(platform::PointerAction::Down, {100.0f, 100.0f});
    w.world.Step();
    platform::Input::PushPointer(platform::PointerAction::Move, {154.0f, 100.0f});
    w.world.Step();  // delta 0.1 measured in this frame's update, after its physics step
    EXPECT_EQ(w.Guy(0).movementOffset, 0.0f);
    w.world.Step();  // consumed by the next physics step
    EXPECT_NEAR(w.Guy(0).movementOffset, 0.1f, 1e-5f);
    EXPECT_EQ(w.Guy(1).movementOffset, 0.0f);
    // Held still, the pointer measures no change: nothing more arrives.
    w.world.Step(3);
    EXPECT_NEAR(w.Guy(0).movementOffset, 0.1f, 1e-5f);
}

TEST(CrewController, ProgressFollowsThePaceAndEachEndIsRaisedOnce) {
    const struct {
        const char* name;
        bool emptyCrew;
        bool reachEnd;
        std::vector<std::string> events;
    } rows[] = {
        {"end of track", false, true, {"EndLevel"}},
        {"last follower gone", true, false, {"GameOver"}},
        {"both in one frame", true, true, {"EndLevel", "GameOver"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Options o;
        o.length = 10.0f;
        o.speed = 0.02f;  // 21 points x 0.5 x 0.02: the track takes 0.21 s
        CrewWorld w(o);
        w.world.Step();
        ASSERT_EQ(w.track->GetPointsCount(), 21);
        w.crew->StartLevel();
        w.world.Step();
        const float delta = 0.02f / (0.5f * 21.0f) / 0.02f;
        EXPECT_NEAR(w.crew->progress, delta, 1e-6f);
        EXPECT_NEAR(w.Guy(0).pos, delta, 1e-6f);
        if (row.emptyCrew) {
            while (w.crew->getCrewSize() > 0)
                w.crew->RemoveGuy(&w.Guy(0));
        }
        if (row.reachEnd) {
            // Past 1 between the step that reaches the end and the next frame.
            w.crew->progress = 0.999f;
        } else {
            w.crew->progress = 0.5f;
        }
        w.world.Step();
        EXPECT_EQ(w.Events(), row.events);
        EXPECT_FALSE(w.crew->Enabled());
        EXPECT_TRUE(w.crew->moving);
        const float at = w.crew->progress;
        if (row.reachEnd) {
            EXPECT_GT(at, 1.0f);
            EXPECT_EQ(w.crew->GetTransform().Position(), Vector3(0, 0, 10));
        }
        w.world.Step(20);
        EXPECT_EQ(w.Events(), row.events);
        EXPECT_EQ(w.crew->progress, at);  // no more physics-step work
        // The final "crew" records carry the end they close.
        for (const std::string& e : row.events)
            EXPECT_EQ(w.Count("\"end\":\"" + e + "\""), 1u);
    }
}

TEST(CrewController, JoinersRunLevelWithTheCrewAndLeaversStayBehind) {
    CrewWorld w;
    w.world.Step();
    w.crew->StartLevel();
    w.world.Step(10);
    platform::SceneObject& waiting = w.MakeFollower(w.world, "Waiting");
    waiting.GetTransform().Position(Vector3(1, 0, 5));
    auto& joiner = *waiting.GetComponent<PathFollower>();
    joiner.IsWaiting(true);
    EXPECT_FALSE(joiner.Enabled());
    EXPECT_FALSE(joiner.canMoveInput);
    w.world.Step();

    w.crew->AddGuy(&joiner);
    EXPECT_EQ(w.crew->getCrewSize(), 4);
    EXPECT_EQ(w.crew->GetGuys().back().Get(), &joiner);
    EXPECT_EQ(joiner.pos, w.Guy(0).pos);
    EXPECT_EQ(joiner.movementDelay, 0.65f);
    EXPECT_EQ(joiner.spline.Get(), w.track);
    EXPECT_EQ(joiner.target.Get(), w.crew);
    EXPECT_TRUE(joiner.Enabled());
    EXPECT_TRUE(joiner.canMoveInput);
    EXPECT_TRUE(joiner.moving);
    EXPECT_EQ(waiting.Parent(), &w.crew->Owner());
    EXPECT_EQ(waiting.GetTransform().Position(), Vector3(1, 0, 5));  // world pose kept
    w.world.Step();
    EXPECT_EQ(State(joiner), "run");
    EXPECT_EQ(joiner.pos, w.Guy(0).pos);

    // Knocked out: out of the list, next to the crew, stopped with "hit".
    PathFollower& hit = w.Guy(1);
    w.crew->RemoveGuy(&hit);
    EXPECT_EQ(w.crew->getCrewSize(), 3);
    EXPECT_EQ(hit.Owner().Parent(), w.crew->Owner().Parent());
    EXPECT_FALSE(hit.Enabled());
    w.world.Step();
    EXPECT_EQ(State(hit), "hit");
    const Vector3 left = hit.GetTransform().Position();
    w.world.Step(10);
    EXPECT_EQ(hit.GetTransform().Position(), left);
    // A second removal finds it gone from the list and only plays "hit" again.
    w.crew->RemoveGuy(&hit);
    EXPECT_EQ(w.crew->getCrewSize(), 3);
    w.crew->AddGuy(nullptr);
    EXPECT_EQ(w.crew->getCrewSize(), 3);
}

TEST(CrewController, AJoinerOfAnEmptyCrewTakesTheCrewsProgress) {
    CrewWorld w;
    w.world.Step();
    w.crew->StartLevel();
    w.world.Step(5);
    while (w.crew->getCrewSize() > 0)
        w.crew->RemoveFromList(&w.Guy(0));
    auto& joiner = *w.MakeFollower(w.world, "Waiting").GetComponent<PathFollower>();
    w.crew->AddGuy(&joiner);
    EXPECT_EQ(joiner.pos, w.crew->progress);
    EXPECT_EQ(w.crew->getCrewSize(), 1);
}

TEST(CrewController, WinLabelsShowOneByOneAfterTheEnd) {
    CrewWorld w;
    std::vector<platform::SceneObject*> labels;
    w.world.Step();
    for (size_t i = 0; i < 3; ++i) {
        labels.push_back(&w.world.Create("Label", &w.Guy(i).Owner()));
        labels.back()->SetActive(false);
        w.Guy(i).winLabel = labels.back();
    }
    w.crew->StartLevel();
    w.world.Step(5);
    w.crew->EndLevel();
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(w.Guy(i).Enabled());
        EXPECT_FALSE(w.Guy(i).canMoveInput);
    }
    // Shown at 1 s, 1.5 s and 2 s (one physics step, 0.02 s, per frame).
    const struct {
        int frames;
        int shown;
    } checks[] = {{49, 0}, {1, 1}, {24, 1}, {1, 2}, {24, 2}, {1, 3}};
    for (const auto& c : checks) {
        w.world.Step(c.frames);
        int shown = 0;
        for (auto* l : labels)
            shown += l->ActiveSelf();
        EXPECT_EQ(shown, c.shown) << "at frame +" << c.frames;
    }
    w.world.Step();
    for (size_t i = 0; i < 3; ++i) {
        const std::string s = State(w.Guy(i));
        EXPECT_TRUE(s == "dance1" || s == "dance2" || s == "dance3" || s == "dance4") << s;
        EXPECT_TRUE(w.Guy(i).GetTransform().LocalRotation() * Vector3::Forward() ==
                    Vector3(0, 0, -1));
    }
}

TEST(CrewController, WinLabelsSurviveTheListChangingDuringTheirWaits) {
    CrewWorld w;
    w.world.Step();
    w.crew->StartLevel();
    w.world.Step(2);
    w.crew->EndLevel();
    w.world.Step(51);  // the first label is out
    // Meanwhile the gate removes one follower and another is destroyed outright.
    w.crew->RemoveFromList(&w.Guy(0));
    w.Guy(0).Splat();
    w.world.Step(200);
    EXPECT_EQ(w.world.GetEngine().RunningSequenceCount(), 0u);
    EXPECT_EQ(w.world.Log().Lines().size(), 0u);
}

TEST(CrewController, TracesTheRunOnceASecond) {
    Options o;
    o.length = 60.0f;  // 6 s of running
    CrewWorld w(o);
    w.world.Step();
    w.Guy(2).colorManager->color(platform::Color(1, 0, 0, 1));
    w.crew->StartLevel();
    w.world.StepSeconds(2.5);
    EXPECT_EQ(w.crew->getColoredGuys(), 1);
    std::vector<std::string> records;
    for (const std::string& l : w.trace)
        if (l.find("\"kind\":\"crew\"") != std::string::npos) records.push_back(l);
    ASSERT_EQ(records.size(), 3u);  // at the start, after 1 s and after 2 s
    for (const std::string& r : records) {
        EXPECT_NE(r.find("\"followers\":3"), std::string::npos) << r;
        EXPECT_NE(r.find("\"tinted\":1"), std::string::npos) << r;
        EXPECT_NE(r.find("\"t\":"), std::string::npos) << r;
    }
}

}  // namespace

namespace {

// A running crew with side offsets, steering on, allocates nothing per step once its
// buffers have grown: track queries, neighbour queries, probes and contacts included.
TEST(CrewController, ARunningStepAllocatesNothing) {
    crewtest::Options o;
    o.guys = 30;
    o.trace = false;
    o.sideOffset = true;
    o.controlPoints = crewtest::CurvedTrack();
    o.speed = 2.0f;
    CrewWorld w(o);
    w.world.Step();
    w.crew->StartLevel();
    platform::Input::PushPointer(platform::PointerAction::Down, {540.0f, 900.0f});
    w.world.Step(60);
    size_t allocations = 0;
    for (int i = 0; i < 120; ++i) {
        platform::Input::PushPointer(platform::PointerAction::Move,
                                     {540.0f + float(i % 40) * 4.0f, 900.0f});
        platform::testing::AllocCounter counter;
        w.world.Step();
        allocations += counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_TRUE(w.crew->Enabled());
    EXPECT_EQ(w.crew->getCrewSize(), 30);
}

}  // namespace
