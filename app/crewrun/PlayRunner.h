#pragma once

#include <iosfwd>

#include "app/crewrun/PlayOptions.h"

namespace crewrun {

/// Exit status of `crewrun play` when no visible window can be opened (no display, or one
/// that cannot be reached), so a script can fall back to a headless run.
inline constexpr int kNoWindowExit = 3;

/// Opens the window host, loads the scene (or the showcase) and runs frames in real time
/// until the window is closed or --frames frames have run. Returns 0, kNoWindowExit when no
/// window can be opened, or 1 when the scene cannot be loaded (the reason is logged).
int RunPlay(const PlayOptions& options, std::ostream& out);

}  // namespace crewrun
