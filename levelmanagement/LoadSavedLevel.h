#pragma once

#include <cstdint>

#include "levelmanagement/SceneLevelManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

/// Start-up step: on its first frame, asks the scene loader for the stored level. The loaded
/// level replaces the scene that holds this component.
class LoadSavedLevel : public platform::Component {
    PLATFORM_OBJECT(LoadSavedLevel, platform::Component)

protected:
    void OnStart() override;

private:
    platform::Ref<SceneLevelManager> levelManager;
};
