#pragma once

#include "levelmanagement/PrefabLevelManager.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "util/Singleton.h"

/// Example game manager driving a template loader: loads the first level on its first frame
/// (stored progress is not read) and starts gameplay at the end of the frame a level came in.
class GameManagerExamplePrefabs : public Singleton<GameManagerExamplePrefabs> {
    PLATFORM_OBJECT(GameManagerExamplePrefabs, Singleton<GameManagerExamplePrefabs>)

    platform::Ref<PrefabLevelManager> levelLoadManager;

    void LevelCompleted();
    void RetryLevel();
    void LoadNextLevel();

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnAppPause(bool paused) override;

private:
    void StartGameplay();
    platform::Sequence StartGameplaySequence();
    void SaveLevel();
};
