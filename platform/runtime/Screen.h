#pragma once

namespace platform {

/// Size of the drawable surface in pixels, set by the host (window, headless runner, test).
class Screen {
public:
    static int Width();
    static int Height();
    /// Called by hosts when the surface is created or resized.
    static void SetSize(int width, int height);
};

}  // namespace platform
