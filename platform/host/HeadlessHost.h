#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/host/HostRenderer.h"

namespace platform {

class Engine;
class GraphicsContext;
class RenderSystem;

/// Renders the engine off screen with no display: an EGL surfaceless context, or SDL2's
/// offscreen driver when EGL cannot give one. Sets the engine's screen size and attaches its
/// RenderSystem, which then draws (scene and UI) at the end of every frame. Frames are stills
/// (screenshots, tests, benchmarks) rather than real time, so they keep 4x multisampling and the
/// full shadow map even on a software rasteriser (RenderSystem::Multisampling and ShadowMapSize
/// change them). Detaches when destroyed,
/// which must happen before the engine goes.
class HeadlessHost {
public:
    /// `EglSurfacelessEs` asks for OpenGL ES 3.0, the API phones and browsers offer.
    enum class Backend : int32_t { Auto, EglSurfaceless, SdlOffscreen, EglSurfacelessEs };

    /// Null with `error` (every backend's reason) when no context can be made.
    static std::unique_ptr<HeadlessHost> Create(Engine& engine, int width, int height,
                                                std::string& error,
                                                Backend backend = Backend::Auto);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    /// Draws now (outside the frame loop) and writes the picture as PNG; false and an error
    /// line on failure.
    bool Screenshot(const std::string& path);
    /// Changes the off-screen and engine screen size.
    void Resize(int width, int height);
    /// Which backend was used ("egl-surfaceless", "egl-surfaceless-es", "sdl-offscreen").
    const char* Kind() const;
    /// The engine's render system it attached.
    RenderSystem& Renderer() const { return drawing_.Renderer(); }
    /// The off-screen context.
    GraphicsContext& Context() const { return *context_; }

private:
    HeadlessHost() = default;
    Engine* engine_ = nullptr;
    std::unique_ptr<GraphicsContext> context_;
    HostRenderer drawing_;  // after the context: detaches before it goes
};

}  // namespace platform
