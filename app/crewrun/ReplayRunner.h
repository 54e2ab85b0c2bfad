#pragma once

#include "app/crewrun/SimOptions.h"

namespace crewrun {

/// Plays the session recorded in `options.replay` headless: the recorded scene, seed, size
/// and starting store (kept in a scratch file, the player's own is never touched), then the
/// window's frames with their clock readings and events. The trace is the window's. Returns
/// 0, or 1 after logging why the recording or the scene cannot be used.
int RunReplay(const SimOptions& options);

}  // namespace crewrun
