#pragma once

#include "platform/core/Component.h"

/// Target of animation events that switches its own object (and optionally its parent) off
/// when an animation has ended.
class DisableAfterAnimation : public platform::Component {
    PLATFORM_OBJECT(DisableAfterAnimation, platform::Component)

    void DisableGO();
    /// The parent first, then the own object; on a root object only the own object.
    void DisableParentAndGO();
};
