/*
 * Checks the order of events and the index arithmetic of two level loaders, one loading scenes and
 * one instantiating templates. What happens goes into one shared journal: LevelMark notes level
 * roots coming and going, Listener the loaders' static callbacks, the tests their own remarks, and
 * NoteLog adds the logged lines at the end, so one comparison covers the whole sequence. Tests
 * that use the journal clear it before acting and after comparing. A scene load completes in a
 * later frame, so those tests run frames; the template loader finishes within the call.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "levelmanagement/LevelSetPrefab.h"
#include "levelmanagement/LevelSetScene.h"
#include "levelmanagement/PrefabLevelManager.h"
#include "levelmanagement/SceneLevelManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/data/Assets.h"
#include "platform/runtime/SceneManager.h"
#include "platform/testing/World.h"
#include "support/TempFolder.h"

namespace loadertest {

using Journal = std::vector<std::string>;
// Created on first use and shared by the whole process, because marks made by the engine and the
// tests must write to the same list.
Journal& Log() {
    static Journal journal;
    return journal;
}

/// Sits on each level's root and notes when it comes and goes.
class LevelMark : public platform::Component {
    PLATFORM_OBJECT(LevelMark, platform::Component)
protected:
    // The name tells the source too: a level instantiated from a template is noted with "(Clone)"
    // after its name.
    void OnCreate() override { Log().push_back("create " + Owner().Name()); }
    void OnDestroy() override { Log().push_back("destroy " + Owner().Name()); }
};
void LevelMark::Reflect(platform::Reflector<LevelMark>&) {}

}  // namespace loadertest

// The scene JSON in LoadsByIndexRules names the type by this qualified name, so renaming the class
// or its namespace means changing that string as well.
PLATFORM_REGISTER_TYPE(loadertest::LevelMark)

namespace {

// Text then a number, built by appending (GCC 12 warns falsely on + chains at -O3).
std::string Numbered(const char* text, int64_t number) {
    std::string s = text;
    return s.append(std::to_string(number));
}

using loadertest::Journal;
using loadertest::Log;

struct Listener {
    void Pre() { Log().push_back("pre"); }
    void Loaded() { Log().push_back("loaded"); }
};

// Subscribes to both lists for as long as it lives, so every row leaves them empty.
struct Listening {
    // Subscribed by address, so a Listening must not be copied or moved; the copy would
    // unsubscribe a listener that was not registered.
    Listener listener;
    Listening() {
        LevelLoadManager::OnPreLevelLoad.Subscribe(&listener, &Listener::Pre);
        LevelLoadManager::OnLevelLoaded.Subscribe(&listener, &Listener::Loaded);
    }
    ~Listening() {
        LevelLoadManager::OnPreLevelLoad.Unsubscribe(&listener, &Listener::Pre);
        LevelLoadManager::OnLevelLoaded.Unsubscribe(&listener, &Listener::Loaded);
        // The lists are static and outlive a test, so a subscriber left behind by anyone shows up
        // here. The check has to follow both removals.
        EXPECT_FALSE(LevelLoadManager::OnPreLevelLoad.HasListeners());
        EXPECT_FALSE(LevelLoadManager::OnLevelLoaded.HasListeners());
    }
};

// Every line the row logged, as "error: text", after the journal.
void NoteLog(platform::testing::World& world) {
    // Lines land after the whole journal, whenever they were logged: in the negative index row the
    // error comes first in time but last in the expected list. The prefix is added whatever the
    // line's level.
    for (const platform::LogLine& line : world.Log().Lines())
        Log().push_back("error: " + line.text);
    world.Log().Clear();
}

struct SceneRow {
    const char* name;
    int sceneCount;  // -1: no set at all
    // Runs while the listeners are subscribed and has to run its own frames; a load still pending
    // when it returns is missing from the journal.
    std::function<void(SceneLevelManager&)> act;
    Journal expected;
    // The index as the loader keeps it, which may lie past the end of the set.
    int index;
};

class SceneLoaderTest : public ::testing::TestWithParam<SceneRow> {};

TEST_P(SceneLoaderTest, LoadsByIndexRules) {
    const SceneRow& row = GetParam();
    platform::testing::World world;
    platform::testing::TempFolder root;
    // All three scenes exist in every row; how many of them the loader knows is up to the set.
    for (int i = 0; i < 3; ++i) {
        const std::string n = Numbered("S", i);
        root.Write("scenes/" + n + ".json",
                   R"({"objects": [{"name": ")" + n +
                       R"(", "components": [{"type": "loadertest::LevelMark"}]}]})");
    }
    platform::Assets::Root(root.Path());
    auto set = std::make_unique<LevelSetScene>();
    for (int i = 0; i < row.sceneCount; ++i)
        set->levelScenes.push_back({{}, Numbered("S", i)});
    auto loader = std::make_unique<SceneLevelManager>();
    // -1 leaves the pointer null, while 0 hands over a set without levels. Both paths must end in
    // the same error.
    if (row.sceneCount >= 0) loader->levelSet = set.get();
    // Taken before the loader moves into the cache. The move passes on ownership and the object
    // keeps its address, so the reference stays good for the row.
    SceneLevelManager& l = *loader;
    platform::Assets::Cache().Add("settings/Set", std::move(set));
    platform::Assets::Cache().Add("settings/Loader", std::move(loader));

    // The previous row's world goes down after that row's own last clear, so its level may still
    // have noted a "destroy".
    Log().clear();
    {
        // The inner block ends the subscription, with its checks, before the journal is compared.
        Listening listening;
        // Each act is followed by frames: the load completes at the start of the next one.
        row.act(l);
        NoteLog(world);
    }
    EXPECT_EQ(Log(), row.expected);
    EXPECT_EQ(l.CurrentLevelIndex(), row.index);
    Log().clear();
}

// Reaches the world of the running test through the engine: a row only needs frames.
void Frames(int n = 1) {
    for (int i = 0; i < n; ++i)
        platform::Engine::Current().Frame(1.0 / 60.0);
}

// Two rules run through the rows: "next" adds one and reduces the result by the number of scenes,
// while an index passed to LoadLevel is kept as given and reduced just to pick the scene.
const SceneRow kSceneRows[] = {
    {"NextThreeTimesWrapsToTheFirst",
     3,
     [](SceneLevelManager& l) {
         // The index starts at 0 without a load, so the first call gives S1, not S0; the third
         // reaches 3, and 3 % 3 = 0. "called" between "pre" and "create" shows that the callback
         // fires inside the call and the scene arrives afterwards.
         for (int i = 0; i < 3; ++i) {
             l.LoadNextLevel();
             Log().push_back("called");
             Frames();
         }
     },
     {"pre", "called", "create S1", "loaded", "pre", "called", "destroy S1", "create S2", "loaded",
      "pre", "called", "destroy S2", "create S0", "loaded"},
     0},
    {"UnreducedIndexThenReloadAndNext",
     3,
     [](SceneLevelManager& l) {
         // 4 % 3 = 1 picks S1 and the index stays 4. Reload starts from 4 again and gets S1 once
         // more; next gives (4 + 1) % 3 = 2.
         l.LoadLevel(4);
         Frames();
         Log().push_back(Numbered("index ", l.CurrentLevelIndex()));
         l.ReloadLevel();
         Frames();
         l.LoadNextLevel();
         Frames();
     },
     {"pre", "create S1", "loaded", "index 4", "pre", "destroy S1", "create S1", "loaded", "pre",
      "destroy S1", "create S2", "loaded"},
     2},
    {"NegativeIndexLoadsNothingThenNextLoadsTheFirst",
     3,
     [](SceneLevelManager& l) {
         // Refused with an error and without "pre", yet the index becomes -1, so next arrives at
         // 0. The second frame leaves time for a load that should not come.
         l.LoadLevel(-1);
         Frames(2);
         Log().push_back(Numbered("index ", l.CurrentLevelIndex()));
         l.LoadNextLevel();
         Frames();
     },
     {"index -1", "pre", "create S0", "loaded", "error: Level index out of range"},
     0},
    {"EmptySetKeepsTheIndexNextRaisesIt",
     0,
     [](SceneLevelManager& l) {
         // Without levels the call returns before it stores the index, which stays 0.
         // LoadNextLevel raises it to 1 first and then fails the same way.
         l.LoadLevel(2);
         Frames();
         Log().push_back(Numbered("index ", l.CurrentLevelIndex()));
         l.LoadNextLevel();
         Frames();
     },
     {"index 0", "error: No prefab levels", "error: No prefab levels"},
     1},
    {"NoSetAtAll",
     -1,
     [](SceneLevelManager& l) {
         l.LoadFirstLevel();
         l.LoadNextLevel();
         Frames();
     },
     {"error: No prefab levels", "error: No prefab levels"},
     1},
    {"LoadedFiresInALaterFrameOnceTheSceneIsInPlace",
     3,
     [](SceneLevelManager& l) {
         l.LoadLevel(2);
         Log().push_back("returned");
         Frames();
         std::vector<platform::SceneObject*> roots;
         platform::SceneManager::Get().RootObjects(roots);
         // at() throws when there is no root, so a missing scene fails the row instead of reading
         // past the vector.
         Log().push_back("root " + roots.at(0)->Name());
     },
     {"pre", "returned", "create S2", "loaded", "root S2"},
     2},
};

// Rows print as their names (test lists, failures), not as the bytes of the struct.
void PrintTo(const SceneRow& row, std::ostream* os) {
    *os << row.name;
}

// The row names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Rows, SceneLoaderTest, ::testing::ValuesIn(kSceneRows),
                         [](const auto& info) { return std::string(info.param.name); });

// "pre" fires before the scene turns out to be missing, so listeners must cope with a "pre" that
// no "loaded" follows. The Start scene is loaded first to show that a failed load leaves the
// active scene in place.
TEST(SceneLevelManager, ASceneThatDoesNotExistIsOneErrorAndNoLoadedCallback) {
    platform::testing::World world;
    platform::testing::TempFolder root;
    root.Write("scenes/Start.json", R"({"objects": [{"name": "Kept"}]})");
    platform::Assets::Root(root.Path());
    ASSERT_NE(platform::SceneManager::Get().LoadScene("Start"), nullptr);
    LevelSetScene set;
    set.levelScenes.push_back({{}, "Missing"});
    SceneLevelManager loader;
    loader.levelSet = &set;
    Log().clear();
    {
        Listening listening;
        loader.LoadLevel(0);
        // Two frames let the load fail and give a mistaken "loaded" the chance to appear.
        world.Step(2);
    }
    EXPECT_EQ(Log(), (Journal{"pre"}));
    ASSERT_EQ(world.Log().Lines().size(), 1u);
    EXPECT_NE(world.Log().Lines()[0].text.find("Missing"), std::string::npos)
        << world.Log().Lines()[0].text;
    EXPECT_EQ(platform::SceneManager::Get().ActiveScene().Name(), "Start");
    Log().clear();
}

TEST(PrefabLevelManager, OrderSkipsOneEmptyEntryAndWrapsPastTheLast) {
    platform::testing::World world;
    auto& cache = platform::Assets::Cache();
    auto set = std::make_unique<LevelSetPrefab>();
    for (const char* name : {"T0", "", "T2", ""}) {
        if (!*name) {
            // An entry without a template, the gap the loader has to step over.
            set->levelPrefabs.emplace_back();
            continue;
        }
        auto proto = std::make_unique<platform::SceneObject>(name);
        proto->AddComponent<loadertest::LevelMark>();
        auto tmpl = std::make_unique<platform::ObjectTemplate>();
        tmpl->SetPrototype(std::move(proto));
        // The pointer is taken before the move below: the cache becomes the owner and the entry
        // goes on pointing to the same template.
        set->levelPrefabs.emplace_back(tmpl.get());
        cache.Add(std::string("templates/") + name, std::move(tmpl));
    }
    PrefabLevelManager loader;
    // Must precede the move into the cache, which leaves `set` null.
    loader.levelSet = set.get();
    loader.customLevelSpawnPos = {1, 2, 3};
    cache.Add("settings/Set", std::move(set));

    Log().clear();
    {
        Listening listening;
        // No frames are run in this test: destroying the old level, creating the new one and both
        // callbacks happen inside the call, so the index can be noted at once.
        loader.LoadLevel(0);
        Log().push_back(Numbered("index ", loader.CurrentLevelIndex()));
        loader.LoadLevel(1);  // empty: the next one
        Log().push_back(Numbered("index ", loader.CurrentLevelIndex()));
        ASSERT_NE(loader.InstantiatedLevel(), nullptr);
        EXPECT_EQ(loader.InstantiatedLevel()->GetTransform().Position(),
                  platform::Vector3(1, 2, 3));
        // Stepping over entry 3 gives 4, and 4 % 4 = 0 picks T0; the 4 itself is kept as the
        // index.
        loader.LoadLevel(3);  // the last is empty: the first, index past the end
        Log().push_back(Numbered("index ", loader.CurrentLevelIndex()));
        loader.LoadNextLevel();  // 4 + 1 wraps to 1, empty again: 2
        Log().push_back(Numbered("index ", loader.CurrentLevelIndex()));
        loader.LoadLevel(5);  // past the end on the empty entry 1: the index is 1 + 1, not 6
        Log().push_back(Numbered("index ", loader.CurrentLevelIndex()));
        // Refused before anything is torn down: neither "pre" nor "destroy" follows and T2 stays,
        // but the index still takes the value -3.
        loader.LoadLevel(-3);
        Log().push_back(Numbered("index ", loader.CurrentLevelIndex()));
        NoteLog(world);
    }
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(Log(), (Journal{"pre",
                              "create T0(Clone)",
                              "loaded",
                              "index 0",
                              "pre",
                              "destroy T0(Clone)",
                              "create T2(Clone)",
                              "loaded",
                              "index 2",
                              "pre",
                              "destroy T2(Clone)",
                              "create T0(Clone)",
                              "loaded",
                              "index 4",
                              "pre",
                              "destroy T0(Clone)",
                              "create T2(Clone)",
                              "loaded",
                              "index 2",
                              "pre",
                              "destroy T2(Clone)",
                              "create T2(Clone)",
                              "loaded",
                              "index 2",
                              "index -3",
                              "error: Level index out of range"}));
    Log().clear();
}

// The loader steps over one gap and no more: entry 0 leads to 1, which is empty too, so it reports
// both and leaves the index at 1. The quotes in the message are empty because this loader was
// given no name.
TEST(PrefabLevelManager, TwoEmptyEntriesInARowAreAnErrorNotACrash) {
    platform::testing::World world;
    LevelSetPrefab set;
    set.levelPrefabs.resize(2);
    PrefabLevelManager loader;
    loader.levelSet = &set;
    loader.LoadLevel(0);
    EXPECT_EQ(loader.InstantiatedLevel(), nullptr);
    EXPECT_EQ(loader.CurrentLevelIndex(), 1);
    ASSERT_EQ(world.Log().Lines().size(), 1u);
    EXPECT_EQ(world.Log().Lines()[0].text,
              "PrefabLevelManager '': level templates 0 and 1 are both empty; nothing loaded");
}

TEST(LevelSets, DefaultsAndSceneNames) {
    LevelSetScene set;
    EXPECT_TRUE(set.autoAddToBuildOrder);
    EXPECT_TRUE(set.levelScenes.empty());
    SceneField field;
    EXPECT_EQ(field.SceneName(), "");
    field.sceneName = "Level 3";
    // The field can stand directly where a string is expected and yields its scene name.
    const std::string& asString = field;
    EXPECT_EQ(asString, "Level 3");
}

}  // namespace
