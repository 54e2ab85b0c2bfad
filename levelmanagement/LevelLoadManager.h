#pragma once

#include <cstdint>

#include "platform/core/CallbackList.h"
#include "util/SingletonSettingsAsset.h"

/// Callback of the loaders' lists: no arguments.
using LevelLoadAction = platform::Callback<>;

/// A level loader: knows the ordered levels of its set, puts one on screen and remembers the
/// current index. An asset outside every scene, so the index lasts while scenes are replaced
/// (and starts at 0 each run). The index wraps after the last level; it is never clamped.
class LevelLoadManager : public SingletonSettingsAsset<LevelLoadManager> {
    PLATFORM_OBJECT(LevelLoadManager, SingletonSettingsAsset<LevelLoadManager>)

    /// Shared by every loader of either kind: just before a level is put in place, and once
    /// it is (a later frame for scenes, inside the call for templates).
    static inline platform::CallbackList<> OnPreLevelLoad;
    static inline platform::CallbackList<> OnLevelLoaded;

    int32_t CurrentLevelIndex() const { return currLevelIndex; }

    /// LoadLevel(0).
    virtual void LoadFirstLevel();
    /// Advances the index with wrap-around, then loads it.
    virtual void LoadNextLevel() = 0;
    /// Makes `index` current (unreduced) and loads level `index` modulo the set size.
    virtual void LoadLevel(int32_t index) = 0;
    /// LoadLevel(CurrentLevelIndex()).
    virtual void ReloadLevel();

protected:
    virtual void UnloadCurrentLevel() = 0;
    /// Raises the index by one and reduces it modulo `count` (kept as is for an empty set).
    void AdvanceIndex(size_t count);

    int32_t currLevelIndex = 0;
};
