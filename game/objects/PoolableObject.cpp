/*
 * Registers the settings of one pool by name, so that PoolManager's `objects` list can be filled
 * from data.
 */
#include "game/objects/PoolableObject.h"

#include "platform/core/TypeBuilder.h"

void Korvane::PoolableObject::Reflect(platform::Reflector<PoolableObject>& r) {
    r.Field("tag", &PoolableObject::tag)
        .Field("prefab", &PoolableObject::prefab)
        .Field("size", &PoolableObject::size)
        .Field("dynamicPool", &PoolableObject::dynamicPool);
}

PLATFORM_REGISTER_TYPE(Korvane::PoolableObject)
