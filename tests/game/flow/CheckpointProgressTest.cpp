/*
 * Follows checkpoints from the track to the progress bar. The first test checks the shares of the
 * path that FindCheckpoints derives from the control points; the second puts a CheckpointProgress
 * next to the loaded UI kit and watches the bar's target and score as a crew appears, advances and
 * is replaced. Progress is set by hand, so no follower has to run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/crew/CrewController.h"
#include "game/flow/CheckpointProgress.h"
#include "game/track/SplineController.h"
#include "ui/kui/KuiRig.h"
#include "ui/kui/ProgressbarManager.h"

namespace {

using Korvane::CheckpointProgress;
using Korvane::CrewController;
using Korvane::OrientedPoint;
using Korvane::SplineController;
using platform::Vector3;

SplineController& Track(platform::testing::World& world, const std::vector<float>& zs) {
    auto& track = world.Add<SplineController>("Track");
    for (float z : zs)
        track.controlPoints.push_back(OrientedPoint({0, 0, z}, {0, 0, 1}));
    // The points are added after the component is already in the world, so the path has to be
    // rebuilt before it is measured.
    track.UpdatePathPoints();
    return track;
}

// A checkpoint ends each section after the first: its share of the path, the last one 1.
TEST(CheckpointProgress, EachSectionEndIsACheckpointAtItsShareOfTheTrack) {
    // Shares go by length, not by number of sections: with points at 0, 10 and 40 the first
    // section ends at 10 / 40 = 0.25. A single point has no section and gives an empty list.
    const struct {
        const char* what;
        std::vector<float> zs;
        std::vector<float> expected;
    } cases[] = {
        {"three even sections", {0, 10, 20, 30}, {1.0f / 3, 2.0f / 3, 1.0f}},
        {"a short one then a long one", {0, 10, 40}, {0.25f, 1.0f}},
        {"one section", {0, 25}, {1.0f}},
        {"no section", {0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::testing::World world;
        std::vector<float> found;
        CheckpointProgress::FindCheckpoints(Track(world, c.zs), found);
        // Stops here on a wrong count, since the loop below indexes expected by found's size.
        ASSERT_EQ(found.size(), c.expected.size());
        for (size_t i = 0; i < found.size(); ++i)
            EXPECT_NEAR(found[i], c.expected[i], 0.02f) << "checkpoint " << i;
    }
}

// The kit's bar restarts empty for each crew found, with its checkpoints as the target, and
// gains a point as the crew passes each one.
TEST(CheckpointProgress, FeedsTheProgressBarAsTheCrewPassesCheckpoints) {
    kuitest::KuiRig rig(kuitest::Everything());
    ASSERT_TRUE(rig.loaded);
    auto& world = rig.world;
    KUI::ProgressbarManager& bar = *rig.Screen<KUI::ProgressbarManager>();
    auto& feed = world.Add<CheckpointProgress>("Feed");
    world.Step(3);
    EXPECT_EQ(bar.ScoreToReach(), 0) << "no crew yet";

    SplineController& track = Track(world, {0, 10, 20, 30});
    auto& prefab = world.Create("Follower");
    prefab.SetActive(false);
    auto& crew = world.Add<CrewController>("Crew");
    crew.spline = &track;
    crew.followerPrefab = &prefab;
    // No followers are spawned, so the bare prefab without a PathFollower is enough.
    crew.totGuys = 0;
    world.Step();
    EXPECT_EQ(bar.ScoreToReach(), 3);
    EXPECT_EQ(bar.CurrentScore(), 0);

    // Checkpoints lie near 0.333, 0.667 and 1. Going from 0.6 to 1.0 passes two in one frame and
    // must add both points, and 1.2 adds nothing more.
    const struct {
        float progress;
        int score;
    } run[] = {{0.2f, 0}, {0.36f, 1}, {0.6f, 1}, {1.0f, 3}, {1.2f, 3}};
    for (const auto& r : run) {
        SCOPED_TRACE(r.progress);
        crew.progress = r.progress;
        world.Step();
        EXPECT_EQ(bar.CurrentScore(), r.score);
        EXPECT_EQ(feed.Passed(), size_t(r.score));
    }

    // The next level's crew starts the bar again.
    world.GetEngine().DestroyImmediate(crew.Owner());
    // No frame runs between the old crew's removal and this one, so the feed has to notice the
    // change of crew itself, not a frame without one.
    auto& next = world.Add<CrewController>("Crew 2");
    next.spline = &track;
    next.followerPrefab = &prefab;
    next.totGuys = 0;
    world.Step();
    EXPECT_EQ(bar.ScoreToReach(), 3);
    EXPECT_EQ(bar.CurrentScore(), 0);
    EXPECT_EQ(feed.Passed(), 0u);
}

}  // namespace
