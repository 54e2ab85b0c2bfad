#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

/// Small procedural images that need no files: soft blobs for shadows, particle dots, rings,
/// a checker for tests. All RGBA8, rows bottom to top.
class BuiltinTextures {
public:
    /// Fills `rgba` with the image called `name`; false for an unknown name.
    static bool Generate(std::string_view name, int& width, int& height,
                         std::vector<uint8_t>& rgba);
    /// Every name Generate knows.
    static const std::vector<std::string_view>& Names();
};

}  // namespace platform
