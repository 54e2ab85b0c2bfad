/*
 * Exposes the template list to reflection; a template's position in the vector is its level index,
 * counted from 0.
 */
#include "levelmanagement/LevelSetPrefab.h"

#include "platform/core/TypeBuilder.h"

void LevelSetPrefab::Reflect(platform::Reflector<LevelSetPrefab>& r) {
    r.Field("levelPrefabs", &LevelSetPrefab::levelPrefabs, "the level templates, in play order")
        .Method("ValidateLevelsList", &LevelSetPrefab::ValidateLevelsList);
}

PLATFORM_REGISTER_TYPE(LevelSetPrefab)
