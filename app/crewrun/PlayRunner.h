#pragma once

#include <iosfwd>

#include "app/crewrun/PlayOptions.h"

namespace crewrun {

/// Opens the window host, loads the scene (or the showcase) and runs frames in real time
/// until the window is closed or --frames frames have run. Returns 0, or 1 when no window
/// can be opened or the scene cannot be loaded (the reason is logged).
int RunPlay(const PlayOptions& options, std::ostream& out);

}  // namespace crewrun
