/*
 * Ends a run in two steps around the engine's teardown: the stamp is taken while the engine lives,
 * and the "end" record written later with it.
 */
#include "app/crewrun/RunEnd.h"

#include <cmath>

namespace crewrun {

platform::TraceStamp QuitRun(platform::Engine& engine) {
    if (!engine.IsQuitting()) engine.AppQuit();
    return platform::TraceStamp::Now();
}

void EmitRunEnd(const platform::TraceStamp& last) {
    // Seconds are rounded to nine decimals, so 1.23456789012 is written as 1.23456789.
    platform::Trace::EmitAt(
        last, "end",
        {{"frames", int64_t(last.frame)}, {"seconds", std::round(last.time * 1e9) / 1e9}});
}

}  // namespace crewrun
