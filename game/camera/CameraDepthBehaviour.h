#pragma once

#include "platform/core/Component.h"

namespace Korvane {

/// Makes the camera on its own object render a depth texture every frame, for effects that
/// sample it. Once, at creation.
class CameraDepthBehaviour : public platform::Component {
    PLATFORM_OBJECT(CameraDepthBehaviour, platform::Component)

protected:
    void OnCreate() override;
};

}  // namespace Korvane
