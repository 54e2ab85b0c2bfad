#pragma once

namespace crewrun {

/// Fills the active scene with what `crewrun play` shows when no scene is named: a curved
/// track, a tinted crew with shadows, a water pool, props, a fountain of particles and a
/// title panel. Its meshes and materials belong to the engine's running scene objects and
/// to a holder object created with it.
void BuildShowcaseScene();

}  // namespace crewrun
