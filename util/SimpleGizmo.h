#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

/// A solid box of `size` centred on its object, in the object's frame, shown in the debug
/// overlay (nothing while the overlay is off).
class SimpleGizmo : public platform::Component {
    PLATFORM_OBJECT(SimpleGizmo, platform::Component)

    platform::Color color = platform::Color::White();
    platform::Vector3 size = platform::Vector3::One();

protected:
    void OnLateUpdate() override;
};
