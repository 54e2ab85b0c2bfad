#pragma once

#include <string>

#include "platform/core/Reflection.h"
#include "ui/kui/Gratifications.h"

namespace KUI {

/// One picture set of the praise messages, chosen by its colour setting.
struct GratificationResources {
    PLATFORM_STRUCT(GratificationResources)

    Gratifications::COLOR_GRATIFICATIONS color = Gratifications::COLOR_GRATIFICATIONS::NONE;
    /// For GOOD.
    std::string great;
    /// For FANTASTIC.
    std::string amazing;
    std::string awesome;
    std::string bravo;
    std::string completed;

    friend bool operator==(const GratificationResources&, const GratificationResources&) = default;
};

}  // namespace KUI
