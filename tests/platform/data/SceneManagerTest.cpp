/*
 * Checks how scene loads and unloads play out over frames: what happens in the request itself,
 * what happens in the next Step, and in which order hooks and callbacks run. Recorder components
 * write their hooks into a static log, callbacks add their own lines to it, and the fixture
 * gathers trace lines, so a test compares whole sequences. Tests first step the world where needed
 * to let pending start hooks run, then clear the logs, and only then make the request they
 * examine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DataFixture.h"
#include "platform/data/Assets.h"
#include "platform/log/Trace.h"

namespace datatest {
namespace {

using Log = std::vector<std::string>;

class SceneManagerTest : public DataTest {
protected:
    SceneManagerTest() {
        // The sink is static and captures this fixture, so the destructor has to replace it before
        // trace_ goes away. Each line is copied, as a string_view does not own its text.
        Trace::SetSink([this](std::string_view line) { trace_.emplace_back(line); });
    }
    ~SceneManagerTest() override { Trace::SetSink({}); }

    /// The scene records of the trace, as "name phase".
    Log SceneTrace() const {
        Log out;
        for (const std::string& line : trace_) {
            // Each trace line has to be a JSON document of its own; a malformed one throws and
            // fails the test.
            auto j = nlohmann::json::parse(line);
            if (j["kind"] == "scene")
                out.push_back(j["name"].get<std::string>() + " " + j["phase"].get<std::string>());
        }
        return out;
    }

    Log trace_;
};

TEST_F(SceneManagerTest, AsyncLoadReplacesTheSceneInALaterFrame) {
    ASSERT_NE(Scenes().LoadScene("LevelA"), nullptr) << Scenes().LastError();
    auto& keeper = world.Add<Recorder>("Keeper");
    keeper.label = "keeper";
    world.GetEngine().KeepAcrossLoads(keeper.Owner());
    // Lets the start hooks of LevelA and the keeper run now, so that they do not turn up in the
    // log checked later.
    world.Step(1);
    auto* shared = Assets::Load<Settings>("settings/Shared");
    ASSERT_NE(shared, nullptr);
    shared->counter = 5;  // state kept in an asset while levels change
    Recorder::Log().clear();
    Recorder::RootsAtCreate().clear();
    trace_.clear();

    std::vector<std::string> loaded;
    uint64_t requestFrame = world.GetEngine().FrameCount();
    uint64_t doneFrame = 0;
    Scenes().sceneLoaded.Subscribe(Callback<Scene&>::Bind(
        &keeper, [](Scene& s) { Recorder::Log().push_back("sceneLoaded " + s.Name()); }));
    Scenes().LoadSceneAsync("LevelB", [&](Scene& s) {
        loaded.push_back(s.Name());
        doneFrame = world.GetEngine().FrameCount();
    });

    // The request alone changes nothing: no hook has run, the old scene is active and the load is
    // merely counted as pending.
    EXPECT_TRUE(Recorder::Log().empty());
    EXPECT_EQ(Scenes().ActiveScene().Name(), "LevelA");
    EXPECT_EQ(Scenes().PendingCount(), 1u);

    world.Step(1);
    EXPECT_EQ(loaded, (Log{"LevelB"}));
    EXPECT_EQ(doneFrame, requestFrame + 1);
    // The old scene is torn down completely before the new one is created, and sceneLoaded comes
    // between enable and start. The keeper has no entry because it is neither disabled nor
    // destroyed by the switch.
    EXPECT_EQ(Recorder::Log(), (Log{"disable a1", "destroy a1", "disable a2", "destroy a2",
                                    "create b1", "enable b1", "sceneLoaded LevelB", "start b1"}));
    EXPECT_EQ(SceneTrace(), (Log{"LevelB requested", "LevelB loaded"}));

    EXPECT_EQ(Scenes().ActiveScene().Name(), "LevelB");
    std::vector<SceneObject*> roots;
    Scenes().RootObjects(roots);
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->Name(), "B1");
    EXPECT_EQ(world.GetEngine().SceneCount(), 2u);  // LevelB and the persistent scene
    ASSERT_EQ(Scenes().PersistentScene().RootCount(), 1u);
    EXPECT_EQ(&Scenes().PersistentScene().Root(0), &keeper.Owner());
    EXPECT_TRUE(keeper.IsActiveAndEnabled());

    // The same asset, with its state, serves the new scene.
    auto* b1 = roots[0]->GetComponent<Recorder>();
    EXPECT_EQ(b1->settings.Get(), shared);
    EXPECT_EQ(shared->counter, 5);
    // One call in total shows that the asset was not loaded a second time for LevelB.
    EXPECT_EQ(shared->loadedCalls, 1);
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);
}

TEST_F(SceneManagerTest, EveryRootIsInPlaceBeforeTheFirstHook) {
    Scenes().LoadSceneAsync("LevelA");
    world.Step(1);
    // LevelA has two roots. Each create hook sees both of them; creating and waking them one by
    // one would give 1, 2 instead.
    EXPECT_EQ(Recorder::RootsAtCreate(), (std::vector<size_t>{2, 2}));
}

TEST_F(SceneManagerTest, LoadsRequestedTogetherCompleteInOrderEachInItsOwnFrame) {
    std::vector<std::pair<std::string, uint64_t>> done;
    auto record = [&](Scene& s) { done.emplace_back(s.Name(), world.GetEngine().FrameCount()); };
    const uint64_t start = world.GetEngine().FrameCount();
    Scenes().LoadSceneAsync("LevelB", record);
    Scenes().LoadSceneAsync("LevelA", record);

    world.Step(1);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(Scenes().ActiveScene().Name(), "LevelB");
    world.Step(1);
    ASSERT_EQ(done.size(), 2u);
    // Each request takes one Step, so the second is done two frames after both were made.
    EXPECT_EQ(done[0], std::make_pair(std::string("LevelB"), start + 1));
    EXPECT_EQ(done[1], std::make_pair(std::string("LevelA"), start + 2));
    EXPECT_EQ(Scenes().ActiveScene().Name(), "LevelA");
    // Nothing was kept across loads here, so only the active scene is counted, against two in the
    // test with a keeper.
    EXPECT_EQ(world.GetEngine().SceneCount(), 1u);
    // LevelB gets its start hook before it is replaced: its frame runs to the end before the next
    // load begins.
    EXPECT_EQ(Recorder::Log(),
              (Log{"create b1", "enable b1", "start b1", "disable b1", "destroy b1", "create a1",
                   "enable a1", "create a2", "enable a2", "start a1", "start a2"}));
}

TEST_F(SceneManagerTest, FailedAsyncLoadFiresNothingAndKeepsTheScene) {
    ScratchRoot root("async");
    root.Write(
        "scenes/Broken.json",
        R"({"objects": [{"components": [{"type": "datatest::Recorder", "fields": {"label": 1}}]}]})");
    // From here on "Broken" can be found by name. Its label is a number where Recorder expects a
    // string, so the file is valid JSON but fails while its fields are read.
    Cache().Root(root.Path());
    ASSERT_NE(Scenes().LoadScene("LevelA"), nullptr) << Scenes().LastError();
    world.Step(1);
    Recorder::Log().clear();
    trace_.clear();
    // The setup may log too, and the check below wants exactly one line.
    world.Log().Clear();
    int callbacks = 0;
    Scenes().sceneLoaded.Subscribe(
        Callback<Scene&>::From([](Scene&) { Recorder::Log().push_back("sceneLoaded"); }));

    Scenes().LoadSceneAsync("Broken", [&](Scene&) { ++callbacks; });
    Scenes().LoadSceneAsync("LevelB", [&](Scene&) { ++callbacks; });
    // The failed load uses up this frame. LevelB stays queued, which is why neither callback has
    // run and the trace holds requests only.
    world.Step(1);

    ASSERT_EQ(world.Log().Lines().size(), 1u);
    EXPECT_EQ(world.Log().Lines()[0].text,
              "scenes/Broken.json: /objects/0/components/0/fields/label: expected a string, got "
              "the number 1");
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(Recorder::Log().empty());
    EXPECT_EQ(Scenes().ActiveScene().Name(), "LevelA");
    EXPECT_EQ(Scenes().ActiveScene().RootCount(), 2u);
    EXPECT_EQ(SceneTrace(), (Log{"Broken requested", "LevelB requested"}));

    // The next request goes ahead in the frame after.
    world.Step(1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(Scenes().ActiveScene().Name(), "LevelB");
}

TEST_F(SceneManagerTest, UnloadingTheActiveSceneKeepsPersistentObjects) {
    ASSERT_NE(Scenes().LoadScene("LevelA"), nullptr) << Scenes().LastError();
    auto& keeper = world.Add<Recorder>("Keeper");
    keeper.label = "keeper";
    world.GetEngine().KeepAcrossLoads(keeper.Owner());
    world.Step(1);
    Recorder::Log().clear();
    bool unloaded = false;

    Scenes().UnloadActiveSceneAsync([&] { unloaded = true; });
    EXPECT_FALSE(unloaded);
    world.Step(1);
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(Recorder::Log(), (Log{"disable a1", "destroy a1", "disable a2", "destroy a2"}));
    // There is still an active scene after the unload, but an empty one with another name, so
    // ActiveScene can be called at once.
    EXPECT_EQ(Scenes().ActiveScene().RootCount(), 0u);
    EXPECT_NE(Scenes().ActiveScene().Name(), "LevelA");
    EXPECT_TRUE(keeper.IsActiveAndEnabled());
}

TEST_F(SceneManagerTest, LoadsByPathToASceneFile) {
    Scene* scene = Scenes().LoadScene(DataDir() + "/scenes/LevelB.json");
    ASSERT_NE(scene, nullptr) << Scenes().LastError();
    EXPECT_EQ(scene->Name(), "LevelB");
    EXPECT_EQ(scene->Path(), DataDir() + "/scenes/LevelB.json");
    EXPECT_EQ(Scenes().LoadScene("/nonexistent/Level.json"), nullptr);
    EXPECT_EQ(Scenes().LastError(), "/nonexistent/Level.json: file not found");
    // A failed load leaves the active scene alone, so the pointer from the first load is still
    // good.
    EXPECT_EQ(&Scenes().ActiveScene(), scene);
}

}  // namespace
}  // namespace datatest
