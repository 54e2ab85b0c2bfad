#pragma once

#include "platform/core/Component.h"
#include "platform/core/WiredEvent.h"

/// Debug-panel actions for buttons: force a win, force a loss, skip the level.
class UIDebugCanvas : public platform::Component {
    PLATFORM_OBJECT(UIDebugCanvas, platform::Component)

    /// What the skip action runs.
    platform::WiredEvent LevelSkipCall;

    void Debug_TriggerLevelComplete();
    void Debug_TriggerLevelLose();
    void Debug_TriggerSkipLevel();
};
