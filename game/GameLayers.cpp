#include "platform/physics/Layers.h"

namespace {
// The game's layers: crew characters, what stops them, and a waiting character's pick-up
// volume. Crew characters touch nothing of each other: a crowd of them would otherwise fill
// the pair cache with pairs no hook wants.
[[maybe_unused]] const bool kGameLayers =
    platform::LayerMask::Name(8, "Guy") && platform::LayerMask::Name(9, "Obstacle") &&
    platform::LayerMask::Name(13, "WaitingGuy") && platform::LayerMask::DefaultIgnore(8, 8);
}  // namespace
