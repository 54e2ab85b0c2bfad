#pragma once

#include "platform/math/Vector2.h"

namespace platform {

/// 2D physics façade over the running engine's Physics2DWorld.
class Physics2D {
public:
    /// Gravity in units per second squared; default (0, -9.81).
    static Vector2 Gravity();
    static void Gravity(const Vector2& value);
    /// World units per Box2D metre; see Physics2DWorld::UnitsPerMeter.
    static float UnitsPerMeter();
    static void UnitsPerMeter(float value);
};

}  // namespace platform
