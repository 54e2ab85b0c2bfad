/*
 * Holds the shared lists through which callers and screens meet without pointers to each other.
 * KUIPrefabManager invokes a list, and a screen such as KUILevelManager subscribes in OnEnable and
 * unsubscribes in OnDisable. Nothing is queued: an invocation that finds no listener is traced at
 * most and then lost, so a screen must be created and enabled before it is asked to act.
 */
#pragma once

#include <cstdint>

#include "ui/kui/GratificationsManger.h"
#include "ui/kui/KUIAction.h"

namespace KUI {

/// The kit's action hub: game code asks screens to act by invoking these lists, screens
/// listen while enabled. Static only; members in their fixed order.
struct KUIActions {
    KUIActions() = delete;

    // The inline static members give all translation units the same list, which subscriber and
    // caller both depend on. The string is only the label used in the trace.
    static inline KUIAction<> TutorialShowAction{"TutorialShowAction"};
    static inline KUIAction<> TutorialHideAction{"TutorialHideAction"};
    static inline KUIAction<> ShowPauseAction{"ShowPauseAction"};
    static inline KUIAction<> PauseOpenAction{"PauseOpenAction"};
    static inline KUIAction<> PauseCloseAction{"PauseCloseAction"};
    static inline KUIAction<> ClickVibrationAction{"ClickVibrationAction"};
    static inline KUIAction<> ClickRestartAction{"ClickRestartAction"};
    static inline KUIAction<int32_t> ShowLevelCompleteAction{"ShowLevelCompleteAction"};
    static inline KUIAction<> HideLevelCompleteAction{"HideLevelCompleteAction"};
    static inline KUIAction<> ShowLevelLostAction{"ShowLevelLostAction"};
    static inline KUIAction<> HideLevelLostAction{"HideLevelLostAction"};
    static inline KUIAction<> ShowCoinsLabelAction{"ShowCoinsLabelAction"};
    static inline KUIAction<int32_t> AddCoinsAction{"AddCoinsAction"};
    static inline KUIAction<int32_t> RemoveCoinsAction{"RemoveCoinsAction"};
    static inline KUIAction<> HideCoinsLabelAction{"HideCoinsLabelAction"};
    static inline KUIAction<int32_t> ShowProgressBarAction{"ShowProgressBarAction"};
    static inline KUIAction<> HideProgressBarAction{"HideProgressBarAction"};
    static inline KUIAction<> ResetProgressBarAction{"ResetProgressBarAction"};
    static inline KUIAction<int32_t> AddPointsAction{"AddPointsAction"};
    static inline KUIAction<> ShowLevelLabelAction{"ShowLevelLabelAction"};
    static inline KUIAction<> HideLevelLabelAction{"HideLevelLabelAction"};
    // KUILevelManager stores the raised number but leaves its text alone; the new number appears
    // with the next ShowLevelLabelAction.
    static inline KUIAction<> UpgradeLevelLabelAction{"UpgradeLevelLabelAction"};
    static inline KUIAction<> ResetLevelLabelAction{"ResetLevelLabelAction"};
    // The argument is an enum, so the trace shows its registered name, or "?" when none is found.
    static inline KUIAction<GratificationsManger::SENTENCE> ShowGratification{"ShowGratification"};
    static inline KUIAction<> ShowGratificationsCicle{"ShowGratificationsCicle"};
    static inline KUIAction<> ShowRandomGratification{"ShowRandomGratification"};
    static inline KUIAction<> ResetGratificationCicle{"ResetGratificationCicle"};
};

}  // namespace KUI
