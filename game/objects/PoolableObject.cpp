/*
 * Describes one pool's settings to the reflection system, with a text for each field.
 */
#include "game/objects/PoolableObject.h"

#include "game/DesignLimits.h"
#include "platform/core/TypeBuilder.h"

void Korvane::PoolableObject::Reflect(platform::Reflector<PoolableObject>& r) {
    // The range belongs to `size`, the field named just before it; PoolManager still treats a
    // negative size as 0 on its own.
    r.Field("tag", &PoolableObject::tag, "the pool's key, compared exactly")
        .Field("prefab", &PoolableObject::prefab, "the object template the pool holds copies of")
        .Field("size", &PoolableObject::size,
               "copies made at start (and kept when copies are destroyed)", "copies")
        .Range(0, design_limits::kMaxSpawnCount)
        .Field("dynamicPool", &PoolableObject::dynamicPool,
               "grow by one copy when a spawn finds no inactive copy");
}

PLATFORM_REGISTER_TYPE(Korvane::PoolableObject)
