#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace Korvane {

/// The configuration of one pool of a PoolManager.
struct PoolableObject {
    PLATFORM_STRUCT(PoolableObject)

    /// The pool's key, compared exactly.
    std::string tag;
    /// The object template the pool holds copies of.
    platform::Ref<platform::SceneObject> prefab;
    /// Copies created at start.
    int32_t size = 10;
    /// Grow by one copy when a spawn finds no inactive copy.
    bool dynamicPool = false;
};

}  // namespace Korvane
