/*
 * Plays a popup animation, a camera cut and an activation track from JSON files alone. The test
 * writes a controller, a clip, a timeline and a scene into a temporary folder, points the asset
 * root there, loads the scene and steps it by fixed times. The files find one another by path and
 * name, so the file names given to Write have to agree with the references inside the JSON. Once
 * loaded, the timeline player drives the animator, the camera brain and the confetti object
 * through its bindings.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "AnimTestTypes.h"
#include "platform/anim/Animator.h"
#include "platform/anim/CameraBrain.h"
#include "platform/anim/TimelinePlayer.h"
#include "platform/anim/VirtualCamera.h"
#include "platform/core/Transform.h"
#include "platform/data/Assets.h"
#include "platform/runtime/SceneManager.h"
#include "platform/testing/World.h"

// Controllers, clips and timelines are plain reflected assets: the data layer reads them
// with no code of their own.
namespace {

using namespace platform;
using platform::testing::World;

// Owns a folder under the system's temporary directory and deletes it on destruction. The process
// id in the name keeps parallel test processes apart; two instances in one process would share the
// folder, so only one may live at a time.
class AssetFolder {
public:
    AssetFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("crew-anim-" + std::to_string(::getpid()))) {
        // Clears what an earlier process with the same id may have left; removing a folder that
        // does not exist is no error.
        std::filesystem::remove_all(path_);
    }
    ~AssetFolder() { std::filesystem::remove_all(path_); }
    // Creates the parent folders first, because opening a stream does not. The stream is a
    // temporary that closes at the end of its statement, so the file is complete when this
    // returns.
    void Write(const std::string& file, const std::string& text) const {
        std::filesystem::create_directories((path_ / file).parent_path());
        std::ofstream(path_ / file, std::ios::binary) << text;
    }
    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// The first transition has no "from" and can leave any state. The way back needs both the clip's
// end and Offset below 1, which holds here without the test setting Offset. At speed 2 the
// one-second clip lasts half a second.
const char* kController = R"({"type": "platform::AnimatorController", "fields": {
  "parameters": [{"name": "hide", "kind": "Trigger"}, {"name": "Offset", "kind": "Float"}],
  "states": [{"name": "Show"}, {"name": "Hide", "clip": "anim/PopupHide", "speed": 2}],
  "transitions": [{"to": "Hide", "trigger": "hide"},
                  {"from": "Hide", "to": "Show", "onClipEnd": true,
                   "conditions": [{"parameter": "Offset", "mode": "Less", "threshold": 1}]}],
  "defaultState": "Show"}})";

// The keys are listed with time 1 before time 0, which loading reports and puts right. In order
// they run from 1 down to 0, so half way gives 0.5. The event sits on the clip's last moment.
const char* kClip = R"({"type": "platform::AnimationClip", "fields": {
  "length": 1,
  "curves": [{"path": "Panel", "property": "localScale.x",
              "keys": [{"time": 1, "value": 0}, {"time": 0, "value": 1}]}],
  "events": [{"time": 1, "function": "Mark", "stringParameter": "done"}]}})";

// The scene binds these tracks by index, so reordering them would send them to the wrong targets.
// The camera clip gives only a name, "Close", which the player's exposed references resolve. The
// longest clip ends at 2 s.
const char* kTimeline = R"({"type": "platform::TimelineAsset", "fields": {
  "tracks": [
    {"name": "Popup", "kind": "Animation", "clips": [{"start": 0, "duration": 1, "trigger": "hide"}]},
    {"name": "Camera", "kind": "VirtualCamera", "clips": [{"start": 0, "duration": 2, "camera": "Close", "blendIn": 0}]},
    {"name": "Confetti", "kind": "Activation", "postPlayback": "Inactive", "clips": [{"start": 0, "duration": 1}]}
  ]}})";

// References take the form "#id/type", or "#id" for the object itself. The camera's field of view
// of 35 differs from the 30 that FakeCamera starts with, so the test can see it being copied.
const char* kScene = R"({"name": "Win", "objects": [
  {"id": "popup", "name": "Popup", "components": [
     {"type": "platform::Animator", "fields": {"controller": "anim/Popup"}},
     {"type": "animtest::Receiver"}],
   "children": [{"name": "Panel"}]},
  {"id": "main", "name": "Main", "components": [{"type": "platform::CameraBrain"}, {"type": "animtest::FakeCamera"}]},
  {"id": "close", "name": "Close", "transform": {"position": [0, 2, -4]},
   "components": [{"type": "platform::VirtualCamera", "fields": {"priority": 0, "fieldOfView": 35}}]},
  {"id": "confetti", "name": "Confetti", "active": false},
  {"name": "Director", "components": [{"type": "platform::TimelinePlayer", "fields": {
     "timeline": "timeline/Win", "playOnStart": true,
     "bindings": [{"track": 0, "target": "#popup/platform::Animator"},
                  {"track": 1, "target": "#main/platform::CameraBrain"},
                  {"track": 2, "target": "#confetti"}],
     "exposedReferences": [{"name": "Close", "value": "#close/platform::VirtualCamera"}]}}]}
]})";

TEST(AnimData, ControllerClipAndTimelineLoadFromFilesAndPlay) {
    AssetFolder folder;
    folder.Write("anim/Popup.json", kController);
    folder.Write("anim/PopupHide.json", kClip);
    folder.Write("timeline/Win.json", kTimeline);
    folder.Write("scenes/Win.json", kScene);
    World world;
    // The root has to be set before the scene loads, since the scene's asset paths are looked up
    // below it.
    Assets::Root(folder.Path());
    ASSERT_NE(SceneManager::Get().LoadScene("Win"), nullptr) << SceneManager::Get().LastError();
    // The clip's keys were out of order: fixed once at load, with the file named.
    EXPECT_TRUE(
        world.Log().Contains(LogLevel::Error,
                             "AnimationClip 'anim/PopupHide' curve 0 ('Panel' localScale.x): "
                             "keys are not in time order"));

    auto* popup = world.GetEngine().FindFirst<Animator>();
    auto* receiver = world.GetEngine().FindFirst<animtest::Receiver>();
    auto* brain = world.GetEngine().FindFirst<CameraBrain>();
    auto* player = world.GetEngine().FindFirst<TimelinePlayer>();
    ASSERT_TRUE(popup && receiver && brain && player);
    SceneObject& panel = popup->Owner().Child(0);
    // First frame: the player starts and sets "hide" before the popup's first update, which
    // enters Show and takes the trigger at once.
    world.StepFrame(0.125);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(popup->CurrentStateName(), "Hide");
    EXPECT_EQ(brain->ActiveCamera(), world.GetEngine().FindFirst<VirtualCamera>());
    EXPECT_EQ(brain->GetTransform().Position(), Vector3(0, 2, -4));
    EXPECT_EQ(brain->Owner().GetComponent<animtest::FakeCamera>()->fieldOfView, 35.0f);
    world.StepFrame(0.125);
    world.StepFrame(0.125);  // speed 2: half way through the one-second clip
    EXPECT_NEAR(panel.GetTransform().LocalScale().x, 0.5f, 1e-5f);
    // Half a second of clip is left and this frame covers it at speed 2. The event fires and the
    // animator returns to Show within the same frame.
    world.StepFrame(0.25);
    EXPECT_EQ(receiver->log, (std::vector<std::string>{"done"}));
    EXPECT_EQ(popup->CurrentStateName(), "Show");
    // Brings the stepped time to 2.125 s, past the end of the two-second timeline.
    for (int i = 0; i < 6; ++i)
        world.StepFrame(0.25);
    EXPECT_FALSE(player->IsPlaying());
    SceneObject* confetti = nullptr;
    // Confetti has no component to search for by type, so it is found by name among the scene's
    // roots.
    for (size_t i = 0; i < world.GetEngine().ActiveScene().RootCount(); ++i) {
        SceneObject& root = world.GetEngine().ActiveScene().Root(i);
        if (root.Name() == "Confetti") confetti = &root;
    }
    ASSERT_NE(confetti, nullptr);
    EXPECT_FALSE(confetti->ActiveSelf());  // post-playback: inactive
}

}  // namespace
