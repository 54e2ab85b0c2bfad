#pragma once

#include <memory>

namespace platform {

class Engine;
class GraphicsContext;
class RenderSystem;
class UIPainter;

/// The drawing side every host shares: the engine's render system attached to the host's
/// context, with the UI drawn by the painter. Detaches when destroyed, so it must go before
/// the context does.
class HostRenderer {
public:
    HostRenderer();
    HostRenderer(const HostRenderer&) = delete;
    HostRenderer& operator=(const HostRenderer&) = delete;
    ~HostRenderer();

    /// False (the render system logs why) when the context cannot draw; nothing stays attached.
    bool Attach(Engine& engine, GraphicsContext& context);
    RenderSystem& Renderer() const { return *renderer_; }

private:
    RenderSystem* renderer_ = nullptr;
    std::unique_ptr<UIPainter> painter_;
};

}  // namespace platform
