/*
 * Sets up off-screen drawing for an engine: finds a context, tells the engine its size, then
 * attaches the render system to it. Auto tries EGL first and SDL second, and gathers the reason of
 * each failure for the error text. Later calls go through the attached renderer, so they rely on
 * Create having succeeded.
 */
#include "platform/host/HeadlessHost.h"

#include "platform/host/EglSurfacelessContext.h"
#include "platform/host/SdlOffscreenContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"

namespace platform {

std::unique_ptr<HeadlessHost> HeadlessHost::Create(Engine& engine, int width, int height,
                                                   std::string& error, Backend backend) {
    std::unique_ptr<GraphicsContext> context;
    std::string reasons;
    // The ES request has no fallback: it either leaves with a context, which makes both blocks
    // below skip, or returns here.
    if (backend == Backend::EglSurfacelessEs) {
        std::string why;
        context =
            EglSurfacelessContext::Create(width, height, why, EglSurfacelessContext::Api::Es30);
        if (!context) {
            error = "no off-screen OpenGL ES 3.0 context: egl-surfaceless-es: " + why;
            return nullptr;
        }
    }
    if (!context && backend != Backend::SdlOffscreen) {
        std::string why;
        context = EglSurfacelessContext::Create(width, height, why);
        if (!context) reasons += "egl-surfaceless: " + why;
    }
    if (!context && backend != Backend::EglSurfaceless) {
        std::string why;
        context = SdlOffscreenContext::Create(width, height, why);
        if (!context)
            reasons += (reasons.empty() ? "" : "; ") + std::string("sdl-offscreen: ") + why;
    }
    if (!context) {
        error = "no off-screen OpenGL 3.3 context: " + reasons;
        return nullptr;
    }
    auto host = std::unique_ptr<HeadlessHost>(new HeadlessHost());
    host->engine_ = &engine;
    host->context_ = std::move(context);
    engine.SetScreenSize(host->context_->DrawableWidth(), host->context_->DrawableHeight());
    // On failure the half-built host is destroyed on return, and the context goes with it.
    if (!host->drawing_.Attach(engine, *host->context_)) {
        error = std::string("the ") + host->context_->Kind() + " context cannot draw (see the log)";
        return nullptr;
    }
    host->Renderer().Multisampling(4);
    host->Renderer().ShadowMapSize(DrawList::kShadowMapSize);
    return host;
}

HeadlessHost::~HeadlessHost() = default;

// Saving is tried only if the frame was drawn, so a failed draw does not write a picture.
bool HeadlessHost::Screenshot(const std::string& path) {
    return Renderer().RenderFrame() && Renderer().SaveScreenshot(path);
}

void HeadlessHost::Resize(int width, int height) {
    // One bad side rejects the whole call, so the context and the engine keep matching sizes.
    if (width <= 0 || height <= 0) return;
    // Create made one kind of context or the other, so at most one of these casts gives a pointer.
    if (auto* egl = dynamic_cast<EglSurfacelessContext*>(context_.get()))
        egl->Resize(width, height);
    if (auto* sdl = dynamic_cast<SdlOffscreenContext*>(context_.get())) sdl->Resize(width, height);
    engine_->SetScreenSize(width, height);
}

const char* HeadlessHost::Kind() const {
    return context_->Kind();
}

}  // namespace platform
