/*
 * Plays levels that are scenes by asking the scene manager for an asynchronous load. LoadLevel
 * updates the index at once and returns before the scene is in place; the completion callback then
 * raises OnLevelLoaded. A second LoadNextLevel issued in between therefore advances from the new
 * index, not from the level still showing.
 */
#include "levelmanagement/SceneLevelManager.h"

#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/runtime/SceneManager.h"

void SceneLevelManager::LoadNextLevel() {
    AdvanceIndex(levelSet ? levelSet->levelScenes.size() : 0);
    LoadLevel(currLevelIndex);
}

void SceneLevelManager::LoadLevel(int32_t index) {
    const size_t count = levelSet ? levelSet->levelScenes.size() : 0;
    if (count == 0) {
        platform::Console::Error("No prefab levels");
        return;
    }
    currLevelIndex = index;
    // Only the local value is reduced: index 7 in a set of 5 loads scene 2 while currLevelIndex
    // stays 7.
    const int64_t i = int64_t(index) % int64_t(count);  // keeps the sign of index
    if (i < 0) {
        platform::Console::Error("Level index out of range");
        return;
    }
    // Listeners run before the load is requested, so the outgoing scene is still there for them.
    if (OnPreLevelLoad.HasListeners()) OnPreLevelLoad.Invoke();
    // The list is class-wide, so the completion needs nothing of this asset.
    platform::SceneManager::Get().LoadSceneAsync(levelSet->levelScenes[size_t(i)].SceneName(),
                                                 [](platform::Scene&) {
                                                     if (OnLevelLoaded.HasListeners())
                                                         OnLevelLoaded.Invoke();
                                                 });
}

void SceneLevelManager::UnloadCurrentLevel() {
    platform::SceneManager::Get().UnloadActiveSceneAsync();
}

void SceneLevelManager::Reflect(platform::Reflector<SceneLevelManager>& r) {
    r.Field("levelSet", &SceneLevelManager::levelSet, "the level scenes this loader plays")
        .Method("LoadNext", &SceneLevelManager::LoadNextLevel);
}

PLATFORM_REGISTER_TYPE(SceneLevelManager)
