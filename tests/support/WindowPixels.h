#pragma once

#include <cstdint>
#include <vector>

struct SDL_Window;

namespace platform::testing {

// What the X server shows in `window` (its top-left w x h pixels), as RGBA rows bottom to
// top like the renderer's ReadPixels, alpha 255; empty when it is no X11 window.
std::vector<uint8_t> WindowPixels(SDL_Window* window, int w, int h);

}  // namespace platform::testing
