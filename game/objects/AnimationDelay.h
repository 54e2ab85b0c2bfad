#pragma once

#include "platform/core/Component.h"

namespace Korvane {

/// Desynchronises copies of one animated object: gives the animator's float "Offset" a
/// random value in its first frame, then removes itself.
class AnimationDelay : public platform::Component {
    PLATFORM_OBJECT(AnimationDelay, platform::Component)

protected:
    void OnStart() override;
};

}  // namespace Korvane
