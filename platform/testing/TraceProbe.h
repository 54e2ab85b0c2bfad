#pragma once

#include <string>

#include "platform/core/Component.h"

namespace platform::testing {

/// A debug component for runner and scene tests: it leaves visible marks in the log, the
/// store and so the trace. On start it logs `message` and stores `value` under `key`; on
/// each pointer press it logs the position and counts the presses under `pressKey`.
class TraceProbe : public Component {
    PLATFORM_OBJECT(TraceProbe, Component)

    /// Info line logged on start.
    std::string message = "TraceProbe started";
    /// Store key written on start.
    std::string key = "probe";
    /// Value written under `key`.
    int value = 1;
    /// Store key counting pointer presses.
    std::string pressKey = "probe_presses";

protected:
    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace platform::testing
