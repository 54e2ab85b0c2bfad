#pragma once

#include <string_view>

namespace platform {

/// An error an engine service would log every frame (a query given NaN by a component's
/// hook): logged the 1st, 10th, 100th, ... time it comes from the same place for the same
/// component, naming the component and saying the count, so a broken value gives a few lines
/// instead of one per frame and object. Outside every hook each call is logged.
class RepeatedError {
public:
    RepeatedError() = delete;

    /// `site`: a string literal naming where (its address is the key); `text`: the line.
    static void Report(const char* site, std::string_view text);
};

}  // namespace platform
