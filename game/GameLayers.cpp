#include "platform/physics/Layers.h"

namespace {
// The game's layers: crew characters, what stops them, and a waiting character's pick-up
// volume (layer 8 is also the one the engine's default matrix keeps apart from itself).
[[maybe_unused]] const bool kGameLayers = platform::LayerMask::Name(8, "Guy") &&
                                          platform::LayerMask::Name(9, "Obstacle") &&
                                          platform::LayerMask::Name(13, "WaitingGuy");
}  // namespace
