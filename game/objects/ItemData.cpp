/*
 * Describes the fields of one scatterable item kind to the type system, with help texts and units.
 */
#include "game/objects/ItemData.h"

#include "platform/core/TypeBuilder.h"

void Korvane::ItemData::Reflect(platform::Reflector<ItemData>& r) {
    // In each range x is the minimum and y the maximum, the order in which CoolRandomPlacer passes
    // them to Random::Range. Equal ends, as in the default (1, 1), leave no randomness.
    r.Field("item", &ItemData::item, "the object template to place")
        .Field("enableRotation", &ItemData::enableRotation, "give each copy a random rotation")
        .Field("rotationAxis", &ItemData::rotationAxis,
               "per-axis weights of the random Euler angles")
        .Field("scaleAngle", &ItemData::scaleAngle,
               "range (min, max) of the random angles, in degrees", "degrees")
        .Field("enableScale", &ItemData::enableScale, "give each copy a random local scale")
        .Field("scaleX", &ItemData::scaleX, "range (min, max) of the random scale along x")
        .Field("scaleY", &ItemData::scaleY, "range (min, max) of the random scale along y")
        .Field("scaleZ", &ItemData::scaleZ, "range (min, max) of the random scale along z");
}

PLATFORM_REGISTER_TYPE(Korvane::ItemData)
