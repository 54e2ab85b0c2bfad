#pragma once

#include "levelmanagement/LevelLoadManager.h"
#include "levelmanagement/LevelSetScene.h"
#include "platform/core/Ref.h"

/// Loads levels that are scenes, by name, replacing the loaded scenes (objects kept across
/// loads stay). OnLevelLoaded fires in the later frame in which the new scene is in place.
class SceneLevelManager : public LevelLoadManager {
    PLATFORM_OBJECT(SceneLevelManager, LevelLoadManager)

    platform::Ref<LevelSetScene> levelSet;

    void LoadNextLevel() override;
    void LoadLevel(int32_t index) override;

protected:
    /// Unloads the active scene in a later frame; nothing in the game calls it.
    void UnloadCurrentLevel() override;
};
