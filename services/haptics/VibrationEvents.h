#pragma once

#include "platform/core/CallbackList.h"
#include "platform/core/Component.h"

/// Haptic requests from game code; whoever produces the feedback subscribes. Static only:
/// no instance is needed. Lists are copied on change, so a raise sees the old or the new list.
class VibrationEvents : public platform::Component {
    PLATFORM_OBJECT(VibrationEvents, platform::Component)

    static inline platform::CallbackList<> OnSoft;
    static inline platform::CallbackList<> OnMedium;
    static inline platform::CallbackList<> OnHeavy;
    static inline platform::CallbackList<> OnLoopStart;
    static inline platform::CallbackList<> OnLoopStop;

    /// Each raise traces a "haptic" record ({"type": name}) and calls its list in order.
    static void Soft();
    static void Medium();
    static void Heavy();
    static void LoopStart();
    static void LoopStop();
};
