/*
 * Registers the fields of an item description under their names, so the strings here must stay in
 * step with any saved data that uses them.
 */
#include "game/objects/ItemData.h"

#include "platform/core/TypeBuilder.h"

void Korvane::ItemData::Reflect(platform::Reflector<ItemData>& r) {
    r.Field("item", &ItemData::item)
        .Field("enableRotation", &ItemData::enableRotation)
        .Field("rotationAxis", &ItemData::rotationAxis)
        .Field("scaleAngle", &ItemData::scaleAngle)
        .Field("enableScale", &ItemData::enableScale)
        .Field("scaleX", &ItemData::scaleX)
        .Field("scaleY", &ItemData::scaleY)
        .Field("scaleZ", &ItemData::scaleZ);
}

PLATFORM_REGISTER_TYPE(Korvane::ItemData)
