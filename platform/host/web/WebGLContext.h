#pragma once

#include <memory>
#include <string>

#include "platform/render/GraphicsContext.h"

namespace platform {

/// A WebGL 2 context on a page's canvas. The browser shows framebuffer 0 when the animation
/// frame callback returns, so Present() has nothing to do.
class WebGLContext final : public GraphicsContext {
public:
    /// Null with `error` when the canvas is missing or the browser has no WebGL 2.
    static std::unique_ptr<WebGLContext> Create(const std::string& canvas, std::string& error);
    ~WebGLContext() override;

    bool MakeCurrent() override;
    int DrawableWidth() const override { return width_; }
    int DrawableHeight() const override { return height_; }
    bool HasDefaultFramebuffer() const override { return true; }
    void Present() override {}
    const char* Kind() const override { return "webgl2"; }
    /// Sets the canvas's backing store to `width` x `height` pixels.
    void Resize(int width, int height);

private:
    WebGLContext() = default;
    std::string canvas_;
    int handle_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace platform
