/*
 * Registers the scene list and its authoring option as fields, and the empty ValidateLevelsList as
 * a method.
 */
#include "levelmanagement/LevelSetScene.h"

#include "platform/core/TypeBuilder.h"

void LevelSetScene::Reflect(platform::Reflector<LevelSetScene>& r) {
    r.Field("levelScenes", &LevelSetScene::levelScenes)
        .Field("autoAddToBuildOrder", &LevelSetScene::autoAddToBuildOrder)
        .Method("ValidateLevelsList", &LevelSetScene::ValidateLevelsList);
}

PLATFORM_REGISTER_TYPE(LevelSetScene)
