#include "levelmanagement/LevelLoadManager.h"

#include <limits>

#include "platform/core/TypeBuilder.h"

void LevelLoadManager::LoadFirstLevel() {
    LoadLevel(0);
}

void LevelLoadManager::ReloadLevel() {
    LoadLevel(currLevelIndex);
}

void LevelLoadManager::AdvanceIndex(size_t count) {
    // In 64 bits: a stored index at the top of the range must not overflow on its way round.
    const int64_t next = int64_t(currLevelIndex) + 1;
    if (count > 0) {
        currLevelIndex = int32_t(next % int64_t(count));
    } else {
        currLevelIndex = int32_t(std::min<int64_t>(next, std::numeric_limits<int32_t>::max()));
    }
}

void LevelLoadManager::Reflect(platform::Reflector<LevelLoadManager>& r) {
    r.Method("LoadFirstLevel", &LevelLoadManager::LoadFirstLevel)
        .Method("LoadNextLevel", &LevelLoadManager::LoadNextLevel)
        .Method("LoadLevel", &LevelLoadManager::LoadLevel)
        .Method("ReloadLevel", &LevelLoadManager::ReloadLevel);
}

PLATFORM_REGISTER_TYPE(LevelLoadManager)
