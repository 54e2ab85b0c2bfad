/*
 * Follows the level index from storage to the screen. LoadSavedLevel in the Start scene reads
 * "level_progress" and passes it to the loader, the loader picks a scene, and UISetLevelIndex in
 * that scene shows the index plus one. The first test runs this whole path from asset files; the
 * others try the save manager and the label alone. The index travels unreduced, and just the
 * choice of scene takes the remainder.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "levelmanagement/LevelSetScene.h"
#include "levelmanagement/LoadSavedLevel.h"
#include "levelmanagement/SaveManager.h"
#include "levelmanagement/SceneLevelManager.h"
#include "levelmanagement/UISetLevelIndex.h"
#include "platform/data/Assets.h"
#include "platform/runtime/SceneManager.h"
#include "platform/storage/Store.h"
#include "platform/testing/World.h"
#include "platform/ui/TextLabel.h"
#include "support/TempFolder.h"

namespace {

struct SavedRow {
    // Without a value nothing is written to the store, which is not the same as a stored 0.
    std::optional<int> stored;
    const char* scene;  // the level scene in place afterwards
    int index;
    const char* label;
    const char* warning;  // empty: none
};

TEST(LoadSavedLevel, LoadsTheStoredLevelOrTheFirstWhenTheValueIsDamaged) {
    // With five scenes, a stored 7 picks L2 because 7 % 5 = 2, while the index stays 7 and the
    // label reads 8. A negative value is not reduced but replaced by 0, with a warning.
    const SavedRow rows[] = {
        {std::nullopt, "L0", 0, "Level 1", ""},
        {7, "L2", 7, "Level 8", ""},
        {4, "L4", 4, "Level 5", ""},
        {-1, "L0", 0, "Level 1",
         "LoadSavedLevel: stored \"level_progress\" is -1, not a level index; starting at level 0"},
        // Large indices stay unreduced; the loader's remainder picks the scene.
        {1000000002, "L2", 1000000002, "Level 1000000003", ""},
        {2147483647, "L2", 2147483647, "Level 2147483648", ""},
    };
    for (const SavedRow& row : rows) {
        // -99 stands for "nothing stored", here and in the last check; no row stores it.
        SCOPED_TRACE(row.stored.value_or(-99));
        platform::testing::World world;
        platform::testing::TempFolder root;
        root.Write("settings/Levels.json", R"({"type": "LevelSetScene", "fields": {"levelScenes": [
            {"sceneName": "L0"}, {"sceneName": "L1"}, {"sceneName": "L2"}, {"sceneName": "L3"},
            {"sceneName": "L4"}]}})");
        // Assets refer to each other by their path under the root, without the extension.
        root.Write("settings/Loader.json",
                   R"({"type": "SceneLevelManager", "fields": {"levelSet": "settings/Levels"}})");
        root.Write("scenes/Start.json", R"({"objects": [{"name": "Start", "components": [
            {"type": "LoadSavedLevel", "fields": {"levelManager": "settings/Loader"}}]}]})");
        for (int i = 0; i < 5; ++i) {
            const std::string n = std::string("L").append(std::to_string(i));
            root.Write("scenes/" + n + ".json", R"({"objects": [{"name": ")" + n + R"(",
                "components": [{"type": "TextLabel"}, {"type": "UISetLevelIndex"}]}]})");
        }
        platform::Assets::Root(root.Path());
        // Has to be in the store before the Start scene runs, since its component reads the value
        // there.
        if (row.stored) platform::Store::SetInt("level_progress", *row.stored);

        ASSERT_NE(platform::SceneManager::Get().LoadScene("Start"), nullptr);
        world.Step(2);  // first frame asks, the load is done at the start of the next

        // The scene's component got its loader from the same cache entry, so this one carries the
        // index it asked for.
        const auto* loader = platform::Assets::Cache().Get<SceneLevelManager>("settings/Loader");
        ASSERT_NE(loader, nullptr);
        EXPECT_EQ(loader->CurrentLevelIndex(), row.index);
        std::vector<platform::SceneObject*> roots;
        platform::SceneManager::Get().RootObjects(roots);
        // A single root means that Start has been replaced and not joined by the level.
        ASSERT_EQ(roots.size(), 1u);
        EXPECT_EQ(roots[0]->Name(), row.scene);
        ASSERT_NE(roots[0]->GetComponent<platform::TextLabel>(), nullptr);
        EXPECT_EQ(roots[0]->GetComponent<platform::TextLabel>()->text, row.label);
        if (*row.warning) {
            ASSERT_EQ(world.Log().Lines().size(), 1u);
            EXPECT_EQ(world.Log().Lines()[0].level, platform::LogLevel::Warning);
            EXPECT_EQ(world.Log().Lines()[0].text, row.warning);
        } else {
            EXPECT_EQ(world.Log().Lines().size(), 0u);
        }
        // The damaged value stays until the level in play stores its own index.
        EXPECT_EQ(platform::Store::GetInt("level_progress", -99), row.stored.value_or(-99));
    }
}

TEST(SaveManager, StoresAndReadsTheLevelIndex) {
    platform::testing::World world;
    SaveManager* save = SaveManager::Instance();
    ASSERT_NE(save, nullptr);
    // Nothing is stored yet, so the argument comes back as the fallback.
    EXPECT_EQ(save->LoadLevelProgress(3), 3);
    save->SaveLevelProgress(5);
    // A lower index replaces a higher one, and a stored 0 counts as a value: the read below must
    // give 0, not the fallback 3.
    save->SaveLevelProgress(0);
    EXPECT_EQ(save->LoadLevelProgress(3), 0);
    EXPECT_EQ(platform::Store::GetInt("level_progress", -1), 0);
}

TEST(UISetLevelIndex, ShowsTheIndexAtEnableOnlyAndSaysWhenNoLoaderExists) {
    platform::testing::World world;
    platform::SceneObject& label = world.Create("Label");
    label.AddComponent<platform::TextLabel>();
    // Inactive while the component is added, so it is enabled once, by the SetActive call below,
    // and logs a single line.
    label.SetActive(false);
    UISetLevelIndex& ui = label.AddComponent<UISetLevelIndex>();
    label.SetActive(true);
    ASSERT_EQ(world.Log().Lines().size(), 1u);
    EXPECT_EQ(world.Log().Lines()[0].text,
              "UISetLevelIndex on 'Label': no level loader set and none loaded");

    LevelSetScene set;
    set.levelScenes.resize(2);
    auto loader = std::make_unique<SceneLevelManager>();
    loader->levelSet = &set;
    SceneLevelManager& l = *loader;
    // The cache is where the component finds a loader when its own field is empty; the check on
    // levelLoadManager shows that it keeps what it found.
    platform::Assets::Cache().Add("settings/Loader", std::move(loader));
    // No frame follows, so the scene load does not complete; the index alone matters. One more
    // than this value does not fit in a 32-bit int, so the label's sum needs a wider type.
    l.LoadLevel(2147483647);  // the largest index still reads as a number one higher
    // The text is written on enabling, so the component is switched off and on to pick up the new
    // index.
    ui.Enabled(false);
    ui.Enabled(true);
    EXPECT_EQ(ui.levelLoadManager.Get(), &l);
    EXPECT_EQ(label.GetComponent<platform::TextLabel>()->text, "Level 2147483648");
}

}  // namespace
