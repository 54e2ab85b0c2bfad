/*
 * Bridges level loading and the game-flow events. While it is enabled, a finished level load is
 * turned into OnGameplayStart, and LevelCompleted raises the win event without loading anything
 * itself. Retrying and saving are handed to ExampleFlow together with the raw pointer of the
 * loader, which is null when no loader is set; LoadNextLevel checks for that here.
 */
#include "levelmanagement/GameManagerExampleScenes.h"

#include "levelmanagement/ExampleFlow.h"
#include "levelmanagement/GameFlowEvents.h"
#include "platform/core/TypeBuilder.h"

using Korvane::Events::GameFlowEvents;

void GameManagerExampleScenes::LevelCompleted() {
    GameFlowEvents::Raise(GameFlowEvents::OnLevelWin);
}

void GameManagerExampleScenes::RetryLevel() {
    ExampleFlow::Retry(levelLoadManager.Get());
}

void GameManagerExampleScenes::LoadNextLevel() {
    if (levelLoadManager) levelLoadManager->LoadNextLevel();
}

void GameManagerExampleScenes::OnEnable() {
    // The list is static and shared by loaders of both kinds, so a level placed by another loader
    // starts gameplay as well, whatever levelLoadManager refers to.
    LevelLoadManager::OnLevelLoaded.Subscribe(this, &GameManagerExampleScenes::StartGameplay);
}

void GameManagerExampleScenes::OnDisable() {
    LevelLoadManager::OnLevelLoaded.Unsubscribe(this, &GameManagerExampleScenes::StartGameplay);
}

void GameManagerExampleScenes::OnAppPause(bool paused) {
    if (paused) SaveLevel();
}

void GameManagerExampleScenes::StartGameplay() {
    GameFlowEvents::Raise(GameFlowEvents::OnGameplayStart);
}

void GameManagerExampleScenes::SaveLevel() {
    ExampleFlow::SaveNextLevel(levelLoadManager.Get());
}

void GameManagerExampleScenes::Reflect(platform::Reflector<GameManagerExampleScenes>& r) {
    r.Field("levelLoadManager", &GameManagerExampleScenes::levelLoadManager,
            "the loader the example drives")
        .Method("LevelCompleted", &GameManagerExampleScenes::LevelCompleted)
        .Method("RetryLevel", &GameManagerExampleScenes::RetryLevel)
        .Method("LoadNextLevel", &GameManagerExampleScenes::LoadNextLevel);
}

PLATFORM_REGISTER_TYPE(GameManagerExampleScenes)
