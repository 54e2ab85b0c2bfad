/*
 * Checks how a TimelineConnector fills the tracks of a timeline with scene objects. Level builds
 * the player and its tracks, the connector gets elements that pair a track name with an object,
 * and the bindings are read after the first world step. The player comes from director if that is
 * set, otherwise from a direct child of level. Binding does not start playback; StartAnimation
 * does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/TimelineConnector.h"
#include "platform/anim/Animator.h"
#include "platform/anim/CameraBrain.h"
#include "platform/anim/TimelineAsset.h"
#include "platform/anim/VirtualCamera.h"
#include "platform/core/Transform.h"
#include "platform/testing/World.h"

namespace {

using namespace platform;
using Korvane::TimelineConnector;
using Korvane::TimelineFiller;
using platform::testing::World;

// One track with one clip. For a camera track the clip's shot name is the key under which the
// player later holds its virtual camera.
TimelineTrack Track(std::string name, TimelineTrack::Kind kind, std::string shot = {}) {
    TimelineTrack t;
    t.name = std::move(name);
    t.kind = kind;
    TimelineClip c;
    c.camera = std::move(shot);
    t.clips = {c};
    return t;
}

// A level root whose timeline player sits on child `playerChild` (or on a grandchild).
struct Level {
    // The player keeps the address of the timeline member, so a Level must not be copied or moved.
    Level(World& world, std::vector<TimelineTrack> tracks, bool onGrandchild = false) {
        timeline.tracks = std::move(tracks);
        root = &world.Create("Level");
        // A first child without a player, so the search has to look past it.
        world.Create("Track", root);
        SceneObject& holder = world.Create("Win", root);
        SceneObject& at = onGrandchild ? world.Create("Deeper", &holder) : holder;
        player = &at.AddComponent<TimelinePlayer>();
        player->timeline = &timeline;
    }
    TimelineAsset timeline;
    SceneObject* root;
    TimelinePlayer* player;
};

TEST(TimelineConnector, BindsTracksByRoleAndLeavesTheRestAsAuthored) {
    World world;
    Level level(world, {Track("Camera", TimelineTrack::Kind::VirtualCamera, "WinShot"),
                        Track("Crew", TimelineTrack::Kind::Animation),
                        Track("Confetti", TimelineTrack::Kind::Activation)});
    SceneObject& confetti = world.Create("AuthoredConfetti");
    // No element is named Confetti, so this earlier binding at index 2 must survive.
    level.player->SetBinding(2, &confetti);
    auto& crew = world.Add<Animator>("Crew");
    auto& brain = world.Add<CameraBrain>("Main Camera");
    auto& shot = world.Add<VirtualCamera>("WinCam");
    auto& connector = world.Add<TimelineConnector>("Connector");
    connector.level = &level.root->GetTransform();
    // Listed in reverse of the track order, so names have to decide. What gets bound is a
    // component that suits the track kind: the Animator for Crew, the CameraBrain for Camera, with
    // the shot stored under WinShot.
    connector.elements = {{"Crew", &crew.Owner(), {}}, {"Camera", &brain.Owner(), &shot}};
    world.Step(1);
    EXPECT_EQ(connector.director.Get(), level.player);
    EXPECT_EQ(level.player->GetBinding(0), &brain);
    EXPECT_EQ(level.player->GetBinding(1), &crew);
    EXPECT_EQ(level.player->GetBinding(2), &confetti);
    EXPECT_EQ(level.player->GetReferenceValue("WinShot"), &shot);
    EXPECT_FALSE(level.player->IsPlaying());
    connector.StartAnimation();
    EXPECT_TRUE(level.player->IsPlaying());
    EXPECT_TRUE(world.Log().Lines().empty());
}

TEST(TimelineConnector, FillersWithoutTheComponentAreSkippedAndEachServesOneTrack) {
    World world;
    // Two tracks named "Crew": the first takes the first matching filler, the second the next.
    Level level(world, {Track("Crew", TimelineTrack::Kind::Animation),
                        Track("Crew", TimelineTrack::Kind::Animation),
                        Track("crew", TimelineTrack::Kind::Animation)});
    SceneObject& plain = world.Create("NoAnimator");
    auto& first = world.Add<Animator>("First");
    auto& second = world.Add<Animator>("Second");
    auto& connector = world.Add<TimelineConnector>("Connector");
    connector.director = level.player;  // set directly: `level` is not needed
    // The first filler has no Animator and is passed over, so track 0 takes the second and track 1
    // the third; a used filler is not given out again.
    connector.elements = {
        {"Crew", &plain, {}}, {"Crew", &first.Owner(), {}}, {"Crew", &second.Owner(), {}}};
    world.Step(1);
    EXPECT_EQ(level.player->GetBinding(0), &first);
    EXPECT_EQ(level.player->GetBinding(1), &second);
    EXPECT_EQ(level.player->GetBinding(2), nullptr);  // names match exactly
    EXPECT_EQ(connector.elements.size(), 3u);         // the role list itself is kept
}

TEST(TimelineConnector, FindsOnlyAPlayerOnADirectChildAndWarnsWithNeitherSet) {
    struct Row {
        const char* name;
        bool grandchild;
        bool setLevel;
        size_t warnings;
    };
    // A player two levels down is not found, but no warning comes since level was set. With
    // neither field set, the player on the direct child stays unused and one warning is logged.
    const Row rows[] = {{"grandchild player", true, true, 0}, {"nothing set", false, false, 1}};
    for (const Row& row : rows) {
        World world;
        Level level(world, {Track("Crew", TimelineTrack::Kind::Animation)}, row.grandchild);
        auto& crew = world.Add<Animator>("Crew");
        auto& connector = world.Add<TimelineConnector>("Connector");
        if (row.setLevel) connector.level = &level.root->GetTransform();
        connector.elements = {{"Crew", &crew.Owner(), {}}};
        world.Step(1);
        EXPECT_EQ(connector.director.Get(), nullptr) << row.name;
        EXPECT_EQ(level.player->GetBinding(0), nullptr) << row.name;
        EXPECT_EQ(world.Log().Count(LogLevel::Warning), row.warnings) << row.name;
        if (row.warnings) {
            EXPECT_TRUE(world.Log().Contains(
                LogLevel::Warning, "TIMELINE CONNECTOR: No Timeline Player or Level found!"));
        }
        // Without a director this must do nothing rather than fail.
        connector.StartAnimation();
        EXPECT_FALSE(level.player->IsPlaying()) << row.name;
    }
}

}  // namespace
