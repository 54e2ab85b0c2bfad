#include "game/objects/PoolableObject.h"

#include "game/DesignLimits.h"
#include "platform/core/TypeBuilder.h"

void Korvane::PoolableObject::Reflect(platform::Reflector<PoolableObject>& r) {
    r.Field("tag", &PoolableObject::tag)
        .Field("prefab", &PoolableObject::prefab)
        .Field("size", &PoolableObject::size,
               "copies made at start (and kept when copies are destroyed)", "copies")
        .Range(0, design_limits::kMaxSpawnCount)
        .Field("dynamicPool", &PoolableObject::dynamicPool);
}

PLATFORM_REGISTER_TYPE(Korvane::PoolableObject)
