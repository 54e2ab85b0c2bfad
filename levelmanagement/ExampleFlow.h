#pragma once

#include "levelmanagement/LevelLoadManager.h"

/// What the two example game managers do alike, whatever their loader's kind.
namespace ExampleFlow {

/// Raises OnLevelRetry, then reloads the loader's level.
void Retry(LevelLoadManager* loader);
/// Stores the loader's index plus one, the level to start from next time.
void SaveNextLevel(const LevelLoadManager* loader);

}  // namespace ExampleFlow
