#pragma once

#include "levelmanagement/SceneLevelManager.h"
#include "platform/core/Ref.h"
#include "util/Singleton.h"

/// Example game manager driving a scene loader: gameplay starts as soon as a loaded scene is
/// in place; going to the background stores the next level.
class GameManagerExampleScenes : public Singleton<GameManagerExampleScenes> {
    PLATFORM_OBJECT(GameManagerExampleScenes, Singleton<GameManagerExampleScenes>)

    platform::Ref<SceneLevelManager> levelLoadManager;

    void LevelCompleted();
    void RetryLevel();
    void LoadNextLevel();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnAppPause(bool paused) override;

private:
    void StartGameplay();
    void SaveLevel();
};
