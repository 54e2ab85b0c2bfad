/*
 * Registers both halves of a scene entry with reflection; of the two, SceneName() hands out just
 * the name.
 */
#include "levelmanagement/SceneField.h"

#include "platform/core/TypeBuilder.h"

void SceneField::Reflect(platform::Reflector<SceneField>& r) {
    r.Field("sceneAsset", &SceneField::sceneAsset, "the scene, as an asset reference")
        .Field("sceneName", &SceneField::sceneName,
               "the scene's name as the scene manager loads it");
}

PLATFORM_REGISTER_TYPE(SceneField)
