/*
 * Lets debug buttons trigger game flow without playing a level. Win and loss go through the same
 * GameFlowEvents that gameplay raises, so their listeners react as they would to a real result.
 * Skipping raises no flow event and depends wholly on what is wired to LevelSkipCall.
 */
#include "levelmanagement/UIDebugCanvas.h"

#include "levelmanagement/GameFlowEvents.h"
#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"

using Korvane::Events::GameFlowEvents;

void UIDebugCanvas::Debug_TriggerLevelComplete() {
    GameFlowEvents::Raise(GameFlowEvents::OnLevelWin);
}

void UIDebugCanvas::Debug_TriggerLevelLose() {
    GameFlowEvents::Raise(GameFlowEvents::OnLevelLose);
}

void UIDebugCanvas::Debug_TriggerSkipLevel() {
    // Invoking an event with no calls would do nothing visible, so the unwired button explains
    // itself in the console.
    if (LevelSkipCall.Count() == 0) {
        platform::Console::Warning(
            "<b>Debug panel: </b> no call set to Skip Level. Please assign a callback if Skip "
            "usage is intended");
        return;
    }
    LevelSkipCall.Invoke();
}

void UIDebugCanvas::Reflect(platform::Reflector<UIDebugCanvas>& r) {
    r.Field("LevelSkipCall", &UIDebugCanvas::LevelSkipCall, "what the skip action runs")
        .Method("Debug_TriggerLevelComplete", &UIDebugCanvas::Debug_TriggerLevelComplete)
        .Method("Debug_TriggerLevelLose", &UIDebugCanvas::Debug_TriggerLevelLose)
        .Method("Debug_TriggerSkipLevel", &UIDebugCanvas::Debug_TriggerSkipLevel);
}

PLATFORM_REGISTER_TYPE(UIDebugCanvas)
