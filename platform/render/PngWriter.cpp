#include "platform/render/PngWriter.h"

#include <stb_image_write.h>

namespace platform {

bool PngWriter::Write(const std::string& path, int width, int height,
                      const std::vector<uint8_t>& rgba, std::string& error) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "screenshot '" + path + "': image of " + std::to_string(width) + "x" +
                std::to_string(height) + " does not match " + std::to_string(rgba.size()) +
                " bytes";
        return false;
    }
    // A negative stride from the last row writes the rows top to bottom without a copy.
    const int stride = width * 4;
    const uint8_t* lastRow = rgba.data() + static_cast<size_t>(height - 1) * stride;
    if (!stbi_write_png(path.c_str(), width, height, 4, lastRow, -stride)) {
        error = "screenshot '" + path + "': cannot write the file";
        return false;
    }
    return true;
}

}  // namespace platform
