#include "platform/core/Tags.h"

namespace {
// The tags the game's code compares against.
[[maybe_unused]] const bool kGameTags = platform::Tags::Add({"Filter", "Obstacle", "Follower"});
}  // namespace
