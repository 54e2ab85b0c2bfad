/*
 * Puts object templates on screen one at a time, and the whole switch happens inside LoadLevel.
 * Listeners of OnPreLevelLoad run first, then the old level is destroyed, then the new one is
 * instantiated and OnLevelLoaded is raised. An empty set or a negative index returns before any of
 * this, leaving the present level standing.
 */
#include "levelmanagement/PrefabLevelManager.h"

#include <string>

#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/runtime/Engine.h"

void PrefabLevelManager::LoadNextLevel() {
    AdvanceIndex(levelSet ? levelSet->levelPrefabs.size() : 0);
    LoadLevel(currLevelIndex);
}

void PrefabLevelManager::LoadLevel(int32_t index) {
    const size_t count = levelSet ? levelSet->levelPrefabs.size() : 0;
    if (count == 0) {
        platform::Console::Error("No prefab levels");
        return;
    }
    currLevelIndex = index;
    int64_t i = int64_t(index) % int64_t(count);  // keeps the sign of index
    if (i < 0) {
        platform::Console::Error("Level index out of range");
        return;
    }
    if (OnPreLevelLoad.HasListeners()) OnPreLevelLoad.Invoke();
    UnloadCurrentLevel();
    // One empty entry is skipped; the entry after it is taken as it is.
    if (!levelSet->levelPrefabs[size_t(i)]) {
        // Moves the current index along with the skip and leaves it unreduced. With 3 entries and
        // entry 2 empty, it becomes 3 while i wraps to 0; the next AdvanceIndex gives 4 % 3 = 1,
        // so level 0 is not played twice.
        currLevelIndex = int32_t(i + 1);
        i = (i + 1) % int64_t(count);
    }
    const platform::ObjectTemplate* level = levelSet->levelPrefabs[size_t(i)].Get();
    if (!level) {
        std::string text = "PrefabLevelManager '";
        text.append(AssetPath()).append("': level templates ");
        // Steps back to the entry skipped above; adding count first keeps the result from going
        // negative. For i = 0 and count = 3 this is 2.
        text.append(std::to_string((i + int64_t(count) - 1) % int64_t(count))).append(" and ");
        text.append(std::to_string(i)).append(" are both empty; nothing loaded");
        platform::Console::Error(text);
        return;
    }
    instantiatedLevel_ = level->Instantiate(customLevelSpawnPos, customLevelSpawnRot);
    if (OnLevelLoaded.HasListeners()) OnLevelLoaded.Invoke();
}

void PrefabLevelManager::UnloadCurrentLevel() {
    // Get() gives null before the first load and after the level was destroyed elsewhere, so there
    // is nothing to do then.
    if (platform::SceneObject* level = instantiatedLevel_.Get())
        platform::Engine::Current().DestroyImmediate(*level);
}

void PrefabLevelManager::Reflect(platform::Reflector<PrefabLevelManager>& r) {
    r.Field("levelSet", &PrefabLevelManager::levelSet,
            "the level templates this loader instantiates")
        .Field("customLevelSpawnPos", &PrefabLevelManager::customLevelSpawnPos,
               "where a level template is placed", "world units")
        .Field("customLevelSpawnRot", &PrefabLevelManager::customLevelSpawnRot,
               "rotation a level template is placed with")
        .Method("LoadNext", &PrefabLevelManager::LoadNextLevel);
}

PLATFORM_REGISTER_TYPE(PrefabLevelManager)
