#pragma once

#include <cstddef>

namespace platform {

class Object;
class SceneObject;

/// Copies of templates made while a scene runs (a crew's followers, a flock, a pool's spare
/// copies) share one budget, as a load does: past it a spawner makes nothing and says so once,
/// instead of the process running out of memory on a count from data.
class SpawnBudget {
public:
    SpawnBudget() = delete;

    /// Most live objects (scene objects, components, assets) spawning may bring the process
    /// to. A level holds a few thousand; a crew of the largest size about twenty thousand.
    static constexpr size_t kMaxLiveObjects = 250000;

    /// True when `copies` copies of `original` fit in the budget. Otherwise false, and the
    /// first refusal for `spawner` logs one error naming it.
    static bool Allows(const SceneObject& original, size_t copies, const Object& spawner);
    /// Objects one copy of `original` makes: its scene objects and their components.
    static size_t CostOf(const SceneObject& original);
};

}  // namespace platform
