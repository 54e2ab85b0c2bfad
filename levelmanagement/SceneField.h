#pragma once

#include <string>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

/// A scene as a level set stores it: the name the scene loader loads it by, plus the
/// authoring-time reference the running game never reads.
struct SceneField {
    PLATFORM_STRUCT(SceneField)

    platform::Ref<platform::Object> sceneAsset;
    std::string sceneName;

    const std::string& SceneName() const { return sceneName; }
    operator const std::string&() const { return sceneName; }
};
