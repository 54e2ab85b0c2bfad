#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace platform {

/// Scene data for the 2D world: applied when the component is created, kept after it goes
/// (the world belongs to the engine, not to a scene).
class Physics2DSettings : public Component {
    PLATFORM_OBJECT(Physics2DSettings, Component)

    /// World units per Box2D metre (canvas pixels: about 100).
    float unitsPerMeter = 1.0f;
    /// Gravity in world units per second squared.
    Vector2 gravity{0.0f, -9.81f};

protected:
    void OnCreate() override;
};

}  // namespace platform
