#pragma once

#include <cstdint>

#include "util/Singleton.h"

/// Reads and writes the stored level index ("level_progress"): the level to load at the next
/// start. Holds nothing in memory.
class SaveManager : public Singleton<SaveManager> {
    PLATFORM_OBJECT(SaveManager, Singleton<SaveManager>)

    static constexpr const char* kLevelProgressKey = "level_progress";

    void SaveLevelProgress(int32_t levelIndex);
    /// The stored index, or `defaultValue` when none is stored.
    int32_t LoadLevelProgress(int32_t defaultValue);
};
