#pragma once

#include <vector>

#include "levelmanagement/ILevelSet.h"
#include "levelmanagement/SceneField.h"
#include "platform/core/Asset.h"

/// The game's level scenes in play order, loaded by name by the scene loader.
class LevelSetScene : public platform::Asset, public ILevelSet {
    PLATFORM_OBJECT(LevelSetScene, platform::Asset)

    std::vector<SceneField> levelScenes;
    /// Authoring option ("add levels to the packaged scenes"); no effect at run time.
    bool autoAddToBuildOrder = true;

private:
    void ValidateLevelsList() {}
};
