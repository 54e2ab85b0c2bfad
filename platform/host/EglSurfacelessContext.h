#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/GraphicsContext.h"

namespace platform {

/// An OpenGL 3.3 core (or OpenGL ES 3.0, the phones' API) context with no window and no
/// display server: EGL's surfaceless platform (Mesa; llvmpipe when there is no GPU). Drawing
/// goes to the renderer's own framebuffer at the size given here.
class EglSurfacelessContext final : public GraphicsContext {
public:
    enum class Api : int32_t { DesktopCore33, Es30 };

    /// Null with `error` filled when the platform, the API or the context is unavailable.
    static std::unique_ptr<EglSurfacelessContext> Create(int width, int height, std::string& error,
                                                         Api api = Api::DesktopCore33);
    ~EglSurfacelessContext() override;

    bool MakeCurrent() override;
    int DrawableWidth() const override { return width_; }
    int DrawableHeight() const override { return height_; }
    bool HasDefaultFramebuffer() const override { return false; }
    void Present() override {}
    const char* Kind() const override {
        return api_ == Api::Es30 ? "egl-surfaceless-es" : "egl-surfaceless";
    }
    /// Changes the off-screen size (next frame).
    void Resize(int width, int height);

private:
    EglSurfacelessContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    Api api_ = Api::DesktopCore33;
};

}  // namespace platform
