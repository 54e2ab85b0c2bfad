#pragma once

#include <string>

#include "platform/core/Reflection.h"
#include "platform/core/WiredEvent.h"

namespace Korvane {

/// One entry of the named event hub: a name (compared exactly) and what it calls.
struct EventObject {
    PLATFORM_STRUCT(EventObject)

    std::string name;
    platform::WiredEvent action;
};

}  // namespace Korvane
