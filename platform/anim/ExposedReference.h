#pragma once

#include <string>

#include "platform/core/Reflection.h"

namespace platform {

/// A named object a timeline refers to without owning it (the virtual camera of a shot);
/// resolved by the player that plays the timeline.
struct ExposedReference {
    PLATFORM_STRUCT(ExposedReference)
    /// The name a timeline uses.
    std::string name;
    /// The object it stands for (a virtual camera, or an object carrying one).
    Ref<Object> value;
};

}  // namespace platform
