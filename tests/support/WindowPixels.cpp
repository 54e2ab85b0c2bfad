/*
 * Copies a window's contents out of the X server with Xlib and converts each native pixel to four
 * bytes, using the colour masks that the fetched image reports.
 */
#include "support/WindowPixels.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform::testing {

namespace {

// Once shifted down, the mask equals the field's largest value, so it also serves as the divisor:
// 0xF800 gives shift 11 and maximum 31, and 31 becomes 255. A zero mask has no set bit to stop the
// loop.
uint8_t Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!(mask & 1ul)) {
        mask >>= 1;
        ++shift;
    }
    return static_cast<uint8_t>(((pixel >> shift) & mask) * 255ul / mask);
}

}  // namespace

std::vector<uint8_t> WindowPixels(SDL_Window* window, int w, int h) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    XImage* image =
        XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, static_cast<unsigned>(w),
                  static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!image) return {};
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            // XImage rows run top down, so they are flipped here: with h = 3, y = 0 goes to row 2.
            uint8_t* out = &rgba[(static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) +
                                  static_cast<size_t>(x)) *
                                 4];
            out[0] = Channel(p, image->red_mask);
            out[1] = Channel(p, image->green_mask);
            out[2] = Channel(p, image->blue_mask);
            out[3] = 255;
        }
    }
    XDestroyImage(image);
    return rgba;
}

}  // namespace platform::testing
