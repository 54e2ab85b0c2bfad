#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Component.h"

/// Trace lines of the UI kit and the haptics layer, behind one global switch. Used through
/// its static members only; no instance is needed.
class PrintMachineHandler : public platform::Component {
    PLATFORM_OBJECT(PrintMachineHandler, platform::Component)

    enum class TYPE : int32_t { DEBUG = 0, ERROR = 1 };
    enum class COLOR : int32_t { NONE = 0, YELLOW = 1, GREEN = 2, RED = 3 };

    /// Off unless a build turns it on; the game never does.
    static inline bool printON = false;

    /// ERROR: `message` as an error line (colour ignored). DEBUG: an info line, wrapped in
    /// the colour's markup for YELLOW, GREEN and RED. Other types write nothing. With the
    /// switch off this is one flag test: callers may trace from per-event code.
    static void Print(std::string_view message, TYPE type, COLOR color) {
        if (!printON) return;
        Write(message, type, color);
    }

private:
    static void Write(std::string_view message, TYPE type, COLOR color);
};
