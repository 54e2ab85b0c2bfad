#pragma once

#include <memory>
#include <string>

#include "platform/render/GraphicsContext.h"

struct SDL_Window;

namespace platform {

/// A resizable, high-DPI aware SDL2 window with an OpenGL 3.3 core context; the drawable
/// size is in pixels (larger than the window size on high-DPI screens).
class SdlWindowContext final : public GraphicsContext {
public:
    /// Null with `error` when there is no display or no suitable context.
    static std::unique_ptr<SdlWindowContext> Create(const std::string& title, int width, int height,
                                                    bool vsync, bool hidden, std::string& error);
    ~SdlWindowContext() override;

    bool MakeCurrent() override;
    int DrawableWidth() const override { return drawableW_; }
    int DrawableHeight() const override { return drawableH_; }
    bool HasDefaultFramebuffer() const override { return true; }
    void Present() override;
    const char* Kind() const override { return "sdl-window"; }

    /// Vertical blanks per buffer swap (0 off); false when the driver refuses the count.
    bool SwapInterval(int count);
    /// The swap interval in force.
    int SwapInterval() const;
    /// Re-reads the window and drawable sizes (after a resize event).
    void RefreshSize();
    /// Window size in screen coordinates (pointer events come in these).
    int WindowWidth() const { return windowW_; }
    int WindowHeight() const { return windowH_; }
    SDL_Window* Window() const { return window_; }
    /// The destructor then leaves the context, the window and SDL's video as they are, to
    /// the process's exit (see WindowHost::LeaveToExit).
    void LeaveToExit() { leaveToExit_ = true; }

private:
    SdlWindowContext() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int windowW_ = 0, windowH_ = 0, drawableW_ = 0, drawableH_ = 0;
    bool leaveToExit_ = false;
};

}  // namespace platform
