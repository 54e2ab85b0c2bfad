/*
 * Checks how singleton components are found, created and shut down, and how the level loader
 * lookup differs from them. Every test builds its own World, whose engine and log supply the
 * scenes and the warning lines that the assertions count. Instance() prefers a component already
 * placed, otherwise creates one in the persistent scene, and returns null with a warning once its
 * type has been shut down. The loader lookup only searches the asset cache, so it returns null
 * quietly when nothing is loaded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "levelmanagement/LevelLoadManager.h"
#include "levelmanagement/PrefabLevelManager.h"
#include "levelmanagement/SaveManager.h"
#include "levelmanagement/SceneLevelManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/data/Assets.h"
#include "platform/testing/World.h"
#include "util/Singleton.h"

namespace singletontest {

// A second singleton type, needed to show that destroying a SaveManager leaves the instances of
// other types alone.
class Other : public Singleton<Other> {
    PLATFORM_OBJECT(Other, Singleton<Other>)
};
void Other::Reflect(platform::Reflector<Other>&) {}

}  // namespace singletontest

PLATFORM_REGISTER_TYPE(singletontest::Other)

namespace {

using platform::LogLevel;
using singletontest::Other;

const char* kWarning = "[Singleton] Instance 'SaveManager' already destroyed. Returning null.";

TEST(Singleton, CreatesOneKeptAcrossLoadsAndReturnsItAgain) {
    platform::testing::World world;
    SaveManager* first = SaveManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Owner().Name(), "SaveManager (Singleton)");
    EXPECT_EQ(first->Owner().GetScene(), &world.GetEngine().PersistentScene());
    // A second one placed afterwards is not looked at: the first stays the instance.
    world.Add<SaveManager>("Placed");
    EXPECT_EQ(SaveManager::Instance(), first);
    EXPECT_EQ(world.Log().Lines().size(), 0u);
}

TEST(Singleton, UsesAPlacedOneUnchanged) {
    platform::testing::World world;
    // Two roots, "Before" and "Placed", are expected below; a third, or a persistent scene, would
    // mean that Instance() had created something.
    world.Create("Before");
    SaveManager& placed = world.Add<SaveManager>("Placed");
    EXPECT_EQ(SaveManager::Instance(), &placed);
    EXPECT_FALSE(world.GetEngine().HasPersistentScene());
    EXPECT_EQ(world.GetEngine().ActiveScene().RootCount(), 2u);
}

TEST(Singleton, ShutDownByQuitOrAnyDestructionForItsOwnTypeOnly) {
    for (bool quit : {true, false}) {
        platform::testing::World world;
        SaveManager& placed = world.Add<SaveManager>("Placed");
        // Fetched before the shutdown, so the destroy pass can compare the same pointer
        // afterwards.
        Other* other = Other::Instance();
        ASSERT_EQ(SaveManager::Instance(), &placed);
        if (quit) {
            world.GetEngine().AppQuit();
        } else {
            // Any SaveManager going, not only the instance, ends it.
            SaveManager& spare = world.Add<SaveManager>("Spare");
            world.GetEngine().Destroy(spare.Owner());
            world.Step();
        }
        EXPECT_EQ(SaveManager::Instance(), nullptr);
        // Asked twice on purpose: every refused call logs again, hence exactly two lines. They are
        // counted before Other is asked, since its refusal after a quit could add to the log.
        EXPECT_EQ(SaveManager::Instance(), nullptr);
        ASSERT_EQ(world.Log().Lines().size(), 2u) << quit;
        for (const platform::LogLine& line : world.Log().Lines()) {
            EXPECT_EQ(line.level, LogLevel::Warning);
            EXPECT_EQ(line.text, kWarning);
        }
        if (quit) {
            EXPECT_EQ(Other::Instance(), nullptr);  // quitting reaches every singleton
        } else {
            EXPECT_EQ(Other::Instance(), other);
        }
    }
    // A new engine is a new run.
    platform::testing::World world;
    EXPECT_NE(SaveManager::Instance(), nullptr);
}

TEST(SingletonSettingsAsset, FindsALoadedLoaderOfEitherKindAndNeverCreates) {
    platform::testing::World world;
    auto& cache = platform::Assets::Cache();
    EXPECT_EQ(LevelLoadManager::Instance(), nullptr);
    EXPECT_EQ(cache.Count(), 0u);
    auto scenes = std::make_unique<SceneLevelManager>();
    // The raw pointer is taken before the move, because the cache owns the loader from then on.
    SceneLevelManager* loader = scenes.get();
    ASSERT_TRUE(cache.Add("settings/SceneLoader", std::move(scenes)));
    ASSERT_TRUE(cache.Add("settings/PrefabLoader", std::make_unique<PrefabLevelManager>()));
    EXPECT_EQ(LevelLoadManager::Instance(), loader);
    cache.Unload("settings/SceneLoader");
    // Without this check the next comparison would also pass if both sides were null.
    EXPECT_NE(LevelLoadManager::Instance(), nullptr);
    EXPECT_EQ(LevelLoadManager::Instance(), cache.Find("settings/PrefabLoader"));
    EXPECT_EQ(world.Log().Lines().size(), 0u);
}

}  // namespace
