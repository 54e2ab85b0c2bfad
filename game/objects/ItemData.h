#pragma once

#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Korvane {

/// One kind of item a CoolRandomPlacer scatters, with its randomisation ranges.
struct ItemData {
    PLATFORM_STRUCT(ItemData)

    /// The object template to place.
    platform::Ref<platform::SceneObject> item;
    /// Give each copy a random rotation.
    bool enableRotation = false;
    /// Per-axis weights of the random Euler angles.
    platform::Vector3 rotationAxis{0.0f, 1.0f, 0.0f};
    /// Range (min, max) of the random angles, in degrees.
    platform::Vector2 scaleAngle{-45.0f, 45.0f};
    /// Give each copy a random local scale.
    bool enableScale = false;
    /// Ranges (min, max) of the scale on each axis.
    platform::Vector2 scaleX{1.0f, 1.0f};
    platform::Vector2 scaleY{1.0f, 1.0f};
    platform::Vector2 scaleZ{1.0f, 1.0f};
};

}  // namespace Korvane
