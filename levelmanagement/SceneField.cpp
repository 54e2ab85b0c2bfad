/*
 * Registers the scene reference and the scene name as stored fields for reflection.
 */
#include "levelmanagement/SceneField.h"

#include "platform/core/TypeBuilder.h"

void SceneField::Reflect(platform::Reflector<SceneField>& r) {
    r.Field("sceneAsset", &SceneField::sceneAsset).Field("sceneName", &SceneField::sceneName);
}

PLATFORM_REGISTER_TYPE(SceneField)
