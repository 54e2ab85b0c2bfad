#pragma once

#include "levelmanagement/LevelLoadManager.h"
#include "levelmanagement/LevelSetPrefab.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

/// Loads levels that are object templates: destroys the level it made last and instantiates
/// the next at the scene's root, all inside the call, OnLevelLoaded included.
class PrefabLevelManager : public LevelLoadManager {
    PLATFORM_OBJECT(PrefabLevelManager, LevelLoadManager)

    platform::Ref<LevelSetPrefab> levelSet;
    platform::Vector3 customLevelSpawnPos;
    platform::Quaternion customLevelSpawnRot;

    /// The level this loader instantiated last; none once that object is gone.
    platform::SceneObject* InstantiatedLevel() const { return instantiatedLevel_.Get(); }

    void LoadNextLevel() override;
    void LoadLevel(int32_t index) override;

protected:
    /// Destroys the level this loader instantiated, now.
    void UnloadCurrentLevel() override;

private:
    platform::Ref<platform::SceneObject> instantiatedLevel_;
};
