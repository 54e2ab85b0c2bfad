#pragma once

#include <memory>
#include <string>

#include "platform/render/GraphicsContext.h"

struct SDL_Window;

namespace platform {

/// The fallback off-screen context: SDL2's "offscreen" video driver, named explicitly
/// (SDL would otherwise look for a display server and fail without one), with a hidden
/// OpenGL 3.3 core window whose contents are never shown.
class SdlOffscreenContext final : public GraphicsContext {
public:
    /// Null with `error` filled when the driver or the context is unavailable.
    static std::unique_ptr<SdlOffscreenContext> Create(int width, int height, std::string& error);
    ~SdlOffscreenContext() override;

    bool MakeCurrent() override;
    int DrawableWidth() const override { return width_; }
    int DrawableHeight() const override { return height_; }
    bool HasDefaultFramebuffer() const override { return false; }
    void Present() override {}
    const char* Kind() const override { return "sdl-offscreen"; }
    /// Changes the off-screen size (next frame).
    void Resize(int width, int height);

private:
    SdlOffscreenContext() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace platform
