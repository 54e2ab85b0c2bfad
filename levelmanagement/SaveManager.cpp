/*
 * Passes the level index straight to and from the platform store under one shared key, with no
 * range check or caching, and exposes both calls by name through reflection.
 */
#include "levelmanagement/SaveManager.h"

#include "platform/core/TypeBuilder.h"
#include "platform/storage/Store.h"

void SaveManager::SaveLevelProgress(int32_t levelIndex) {
    platform::Store::SetInt(kLevelProgressKey, levelIndex);
}

int32_t SaveManager::LoadLevelProgress(int32_t defaultValue) {
    return platform::Store::GetInt(kLevelProgressKey, defaultValue);
}

void SaveManager::Reflect(platform::Reflector<SaveManager>& r) {
    r.Method("SaveLevelProgress", &SaveManager::SaveLevelProgress)
        .Method("LoadLevelProgress", &SaveManager::LoadLevelProgress);
}

PLATFORM_REGISTER_TYPE(SaveManager)
