#pragma once

#include "app/crewrun/SimOptions.h"

namespace crewrun {

/// Runs the engine without a window: seeds the random generator, sizes the screen, opens the
/// trace and the store, loads the scene, then runs the frames at the fixed frame time,
/// feeding the pointer script before each one, and ends with the app-quit hooks. Problems
/// are logged to the console (stderr and trace). Returns 0, or 1 when the scene or the
/// input could not be loaded or the trace file not opened.
int RunSim(const SimOptions& options);

}  // namespace crewrun
