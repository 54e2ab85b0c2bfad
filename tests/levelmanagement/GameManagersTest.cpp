/*
 * Runs the two example game managers, one with prefab levels and one with scene levels, and checks
 * in which frame each flow event arrives. A journal object subscribes to the static events and
 * stamps every entry with the frame count, so one comparison proves both order and timing. The
 * tests also check the progress stored on pause and how retrying, disabling and destroying a
 * manager behave.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "levelmanagement/GameFlowEvents.h"
#include "levelmanagement/GameManagerExamplePrefabs.h"
#include "levelmanagement/GameManagerExampleScenes.h"
#include "platform/core/TypeBuilder.h"
#include "platform/data/Assets.h"
#include "platform/storage/Store.h"
#include "platform/testing/World.h"
#include "support/TempFolder.h"

namespace managerstest {

using Korvane::Events::GameFlowEvents;
using Journal = std::vector<std::string>;

// Notes flow events and loader callbacks with the frame they came in.
struct FlowLog {
    Journal journal;
    void Note(const char* what) {
        journal.push_back(std::string(what) + " @" +
                          std::to_string(platform::Engine::Current().FrameCount()));
    }
    void Start() { Note("gameplay"); }
    void Retry() { Note("retry"); }
    void Pre() { Note("pre"); }
    // The event lists are static and outlive any test, so each subscription made here needs its
    // match in the destructor; otherwise a later event would call into a dead object.
    FlowLog() {
        GameFlowEvents::OnGameplayStart.Subscribe(this, &FlowLog::Start);
        GameFlowEvents::OnLevelRetry.Subscribe(this, &FlowLog::Retry);
        LevelLoadManager::OnPreLevelLoad.Subscribe(this, &FlowLog::Pre);
    }
    ~FlowLog() {
        GameFlowEvents::OnGameplayStart.Unsubscribe(this, &FlowLog::Start);
        GameFlowEvents::OnLevelRetry.Unsubscribe(this, &FlowLog::Retry);
        LevelLoadManager::OnPreLevelLoad.Unsubscribe(this, &FlowLog::Pre);
    }
};

// Marks the end of a frame in the journal: a late update runs before end-of-frame waits.
class FrameEnd : public platform::Component {
    PLATFORM_OBJECT(FrameEnd, platform::Component)
    FlowLog* log = nullptr;

protected:
    void OnLateUpdate() override {
        if (log) log->Note("late");
    }
};
void FrameEnd::Reflect(platform::Reflector<FrameEnd>&) {}

TEST(GameManagerExamplePrefabs, LoadsTheFirstLevelAndStartsGameplayAtTheEndOfThatFrame) {
    platform::testing::World world;
    // A stored 3 shows that this manager ignores saved progress: the test expects index 0 after
    // the start.
    platform::Store::SetInt("level_progress", 3);
    LevelSetPrefab set;
    auto tmpl = std::make_unique<platform::ObjectTemplate>();
    tmpl->SetPrototype(std::make_unique<platform::SceneObject>("Level"));
    // The set gets plain pointers, so tmpl must outlive it. Listing one template twice is enough
    // for a set of two levels.
    set.levelPrefabs = {tmpl.get(), tmpl.get()};
    PrefabLevelManager loader;
    loader.levelSet = &set;
    FlowLog log;
    world.Add<FrameEnd>("End").log = &log;
    auto& m = world.Add<GameManagerExamplePrefabs>("Manager");
    m.levelLoadManager = &loader;
    world.Step(2);
    // Gameplay follows the late update of the same frame, so it was raised at the end of the
    // frame. Frame 2 brings no second start.
    EXPECT_EQ(log.journal, (Journal{"pre @1", "late @1", "gameplay @1", "late @2"}));
    EXPECT_EQ(loader.CurrentLevelIndex(), 0);
    ASSERT_NE(loader.InstantiatedLevel(), nullptr);

    log.journal.clear();
    m.RetryLevel();
    // No frame has run since the retry, so the gameplay event is not in the journal yet.
    EXPECT_EQ(log.journal, (Journal{"retry @2", "pre @2"}));
    world.GetEngine().AppPause(true);
    world.GetEngine().AppPause(false);
    // The saved value is the next level, 0 + 1 = 1, and it replaces the 3 stored at the start.
    EXPECT_EQ(platform::Store::GetInt("level_progress", -1), 1);
    world.GetEngine().DestroyImmediate(m.Owner());
    // The journal never joins this list, so a listener left here would be the destroyed manager's.
    EXPECT_FALSE(LevelLoadManager::OnLevelLoaded.HasListeners());
}

TEST(GameManagerExampleScenes, StartsGameplayInTheFrameALoadCompletesAndSavesTheNextIndex) {
    platform::testing::World world;
    platform::testing::TempFolder root;
    root.Write("scenes/A.json", R"({"objects": [{"name": "A"}]})");
    platform::Assets::Root(root.Path());
    LevelSetScene set;
    // Six entries name one scene, so a single file serves index 4 and the 5 that follows it.
    set.levelScenes = {{{}, "A"}, {{}, "A"}, {{}, "A"}, {{}, "A"}, {{}, "A"}, {{}, "A"}};
    SceneLevelManager loader;
    loader.levelSet = &set;
    FlowLog log;
    auto& m = world.Add<GameManagerExampleScenes>("Manager");
    m.levelLoadManager = &loader;
    // A scene load replaces the objects of the old scene, so the manager has to be moved out of
    // its way to hear the load complete.
    world.GetEngine().KeepAcrossLoads(m.Owner());
    world.Step();

    loader.LoadLevel(4);
    world.Step(2);
    m.LoadNextLevel();
    world.Step();
    EXPECT_EQ(log.journal, (Journal{"pre @1", "gameplay @2", "pre @3", "gameplay @4"}));

    world.GetEngine().AppPause(true);
    // The current index is 5 after loading 4 and then the next one, so 6 is stored.
    EXPECT_EQ(platform::Store::GetInt("level_progress", -1), 6);

    log.journal.clear();
    m.Enabled(false);
    loader.ReloadLevel();
    world.Step(2);
    // The reload still announces itself, but a disabled manager does not turn its completion into
    // a gameplay start.
    EXPECT_EQ(log.journal, (Journal{"pre @4"}));
    m.Enabled(true);
    m.RetryLevel();
    world.Step();
    EXPECT_EQ(log.journal, (Journal{"pre @4", "retry @6", "pre @6", "gameplay @7"}));
}

}  // namespace managerstest

PLATFORM_REGISTER_TYPE(managerstest::FrameEnd)
