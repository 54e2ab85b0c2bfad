#pragma once

#include <cstdint>

#include "levelmanagement/SceneLevelManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

/// Start-up step: on its first frame, asks the scene loader for the stored level. The loaded
/// level replaces the scene that holds this component.
class LoadSavedLevel : public platform::Component {
    PLATFORM_OBJECT(LoadSavedLevel, platform::Component)

    /// Stored indices above this are taken for a damaged store rather than a level: no set
    /// comes near it, and the game only stores indices it was asked to load.
    static constexpr int32_t kMaxStoredIndex = 999999;

protected:
    void OnStart() override;

private:
    platform::Ref<SceneLevelManager> levelManager;
};
