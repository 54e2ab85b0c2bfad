/*
 * Connects a level loader to the game's flow events. OnStart asks for the first level, the
 * loader's OnLevelLoaded leads to StartGameplay, and its sequence raises OnGameplayStart at the
 * end of the frame. The subscription made in OnEnable must be in place before that first load, or
 * its announcement would be missed.
 */
#include "levelmanagement/GameManagerExamplePrefabs.h"

#include "levelmanagement/ExampleFlow.h"
#include "levelmanagement/GameFlowEvents.h"
#include "platform/core/TypeBuilder.h"

using Korvane::Events::GameFlowEvents;

// Only announces the win; moving on takes a separate call to LoadNextLevel.
void GameManagerExamplePrefabs::LevelCompleted() {
    GameFlowEvents::Raise(GameFlowEvents::OnLevelWin);
}

void GameManagerExamplePrefabs::RetryLevel() {
    ExampleFlow::Retry(levelLoadManager.Get());
}

void GameManagerExamplePrefabs::LoadNextLevel() {
    if (levelLoadManager) levelLoadManager->LoadNextLevel();
}

void GameManagerExamplePrefabs::OnEnable() {
    LevelLoadManager::OnLevelLoaded.Subscribe(this, &GameManagerExamplePrefabs::StartGameplay);
}

void GameManagerExamplePrefabs::OnStart() {
    if (levelLoadManager) levelLoadManager->LoadFirstLevel();
}

// The list belongs to the class, not to one loader, so without this a disabled manager would still
// be called for every load.
void GameManagerExamplePrefabs::OnDisable() {
    LevelLoadManager::OnLevelLoaded.Unsubscribe(this, &GameManagerExamplePrefabs::StartGameplay);
}

void GameManagerExamplePrefabs::OnAppPause(bool paused) {
    // Saves when the app is paused, not when it resumes.
    if (paused) SaveLevel();
}

void GameManagerExamplePrefabs::StartGameplay() {
    StartSequence(StartGameplaySequence());
}

// The wait lets the other OnLevelLoaded listeners of this frame run before gameplay begins.
platform::Sequence GameManagerExamplePrefabs::StartGameplaySequence() {
    co_await platform::WaitEndOfFrame();
    GameFlowEvents::Raise(GameFlowEvents::OnGameplayStart);
}

void GameManagerExamplePrefabs::SaveLevel() {
    ExampleFlow::SaveNextLevel(levelLoadManager.Get());
}

void GameManagerExamplePrefabs::Reflect(platform::Reflector<GameManagerExamplePrefabs>& r) {
    r.Field("levelLoadManager", &GameManagerExamplePrefabs::levelLoadManager,
            "the loader the example drives")
        .Method("LevelCompleted", &GameManagerExamplePrefabs::LevelCompleted)
        .Method("RetryLevel", &GameManagerExamplePrefabs::RetryLevel)
        .Method("LoadNextLevel", &GameManagerExamplePrefabs::LoadNextLevel);
}

PLATFORM_REGISTER_TYPE(GameManagerExamplePrefabs)
