#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

namespace platform {

/// The tags data may give objects. Tags stay plain strings compared exactly; the table only
/// lets the loader warn about a tag no code knows ("Obstacel"). The engine's own are
/// "Untagged", "MainCamera" and "Player"; each library adds its own at start-up:
///   const bool kTags = platform::Tags::Add({"Filter", "Obstacle"});
class Tags {
public:
    Tags() = delete;

    /// Adds tag names (literals: they are kept by view); a name already known is skipped.
    static bool Add(std::initializer_list<std::string_view> names);
    /// True for a known tag.
    static bool IsKnown(std::string_view name);
    /// Every known tag, sorted.
    static const std::vector<std::string_view>& All();
};

}  // namespace platform
