#pragma once

#include "platform/math/Rect.h"

namespace platform {

/// Size of the drawable surface in pixels, set by the host (window, headless runner, test).
class Screen {
public:
    static int Width();
    static int Height();
    /// Called by hosts when the surface is created or resized.
    static void SetSize(int width, int height);
    /// The part of the screen nothing covers (notch, status bar, home indicator), in pixels
    /// from the bottom-left corner; the whole screen when the host reports no insets, and
    /// never smaller than empty when the insets overlap.
    static Rect SafeArea();
    /// Called by hosts: pixels covered along each edge.
    static void SetSafeAreaInsets(int top, int right, int bottom, int left);
};

}  // namespace platform
