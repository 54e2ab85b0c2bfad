/*
 * Exposes the scene list and its authoring option to reflection; the scene loader takes an entry
 * by its position, so reordering the list changes what a stored index loads.
 */
#include "levelmanagement/LevelSetScene.h"

#include "platform/core/TypeBuilder.h"

void LevelSetScene::Reflect(platform::Reflector<LevelSetScene>& r) {
    r.Field("levelScenes", &LevelSetScene::levelScenes, "the level scenes, in play order")
        .Field("autoAddToBuildOrder", &LevelSetScene::autoAddToBuildOrder,
               "authoring option (\"add levels to the packaged scenes\"); no effect at run time")
        .Method("ValidateLevelsList", &LevelSetScene::ValidateLevelsList);
}

PLATFORM_REGISTER_TYPE(LevelSetScene)
