#pragma once

#include "levelmanagement/LevelLoadManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

/// Writes "Level " and the one-based current level into the text label on its object, each
/// time it is enabled (not refreshed while it stays enabled).
class UISetLevelIndex : public platform::Component {
    PLATFORM_OBJECT(UISetLevelIndex, platform::Component)

    /// Left empty: the first loaded loader asset of either kind, kept here once found.
    platform::Ref<LevelLoadManager> levelLoadManager;

protected:
    void OnEnable() override;

private:
    void Complain(const char* what) const;
};
