#pragma once

#include <vector>

#include "levelmanagement/ILevelSet.h"
#include "platform/core/Asset.h"
#include "platform/core/Ref.h"
#include "platform/data/ObjectTemplate.h"

/// The game's level templates in play order; an entry may be empty (the loader skips one).
class LevelSetPrefab : public platform::Asset, public ILevelSet {
    PLATFORM_OBJECT(LevelSetPrefab, platform::Asset)

    std::vector<platform::Ref<platform::ObjectTemplate>> levelPrefabs;

private:
    void ValidateLevelsList() {}
};
