#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

/// A point along a path with its orientation: the ribbon's width runs along the rotation's
/// right axis and its surface faces the rotation's up axis.
struct RibbonPoint {
    /// Centre of the ribbon at this point.
    Vector3 position;
    /// Orientation: forward along the path, up out of the surface.
    Quaternion rotation;
};

}  // namespace platform
