/*
 * Holds the retry and save steps both example managers call, each accepting a null loader.
 */
#include "levelmanagement/ExampleFlow.h"

#include <limits>

#include "levelmanagement/GameFlowEvents.h"
#include "levelmanagement/SaveManager.h"

namespace ExampleFlow {

void Retry(LevelLoadManager* loader) {
    using Korvane::Events::GameFlowEvents;
    GameFlowEvents::Raise(GameFlowEvents::OnLevelRetry);
    if (loader) loader->ReloadLevel();
}

void SaveNextLevel(const LevelLoadManager* loader) {
    SaveManager* save = SaveManager::Instance();
    if (!save || !loader) return;
    // Added in 64 bits and capped, since the loader's index is unreduced and may already be the
    // largest int32_t.
    const int64_t next = int64_t(loader->CurrentLevelIndex()) + 1;
    save->SaveLevelProgress(int32_t(std::min<int64_t>(next, std::numeric_limits<int32_t>::max())));
}

}  // namespace ExampleFlow
