#pragma once

#include <memory>

#include "platform/log/Trace.h"
#include "platform/runtime/Engine.h"

namespace crewrun {

/// Closes the trace after the engine is gone, so teardown records still get written.
struct TraceGuard {
    ~TraceGuard() { platform::Trace::Close(); }
};

/// Quits the engine if the run did not, and stamps the end of the run.
platform::TraceStamp QuitRun(platform::Engine& engine);
/// The run's last trace record, "end", written after the engine's teardown with the stamp
/// QuitRun took, so window and headless runs end alike.
void EmitRunEnd(const platform::TraceStamp& last);

}  // namespace crewrun
