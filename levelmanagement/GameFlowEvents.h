#pragma once

#include "platform/core/CallbackList.h"

namespace Korvane::Events {

/// Callback of the flow lists: no arguments.
using GameFlowAction = platform::Callback<>;

/// The game's flow milestones, class-wide. Raisers call a list only when it has listeners.
class GameFlowEvents {
public:
    GameFlowEvents() = delete;

    /// Gameplay begins in a freshly loaded level.
    static inline platform::CallbackList<> OnGameplayStart;
    static inline platform::CallbackList<> OnLevelWin;
    static inline platform::CallbackList<> OnLevelLose;
    /// The player retries; raised before the reload.
    static inline platform::CallbackList<> OnLevelRetry;

    static void Raise(const platform::CallbackList<>& list) {
        if (list.HasListeners()) list.Invoke();
    }
};

}  // namespace Korvane::Events
