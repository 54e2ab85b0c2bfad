#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// Writes RGBA8 images as PNG files.
class PngWriter {
public:
    /// `rgba` holds width * height * 4 bytes with rows bottom to top (as GL reads them); the
    /// file gets them top to bottom. False with `error` naming the file when it cannot be
    /// written or the sizes do not match.
    static bool Write(const std::string& path, int width, int height,
                      const std::vector<uint8_t>& rgba, std::string& error);
};

}  // namespace platform
