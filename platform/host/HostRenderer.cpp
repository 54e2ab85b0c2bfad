/*
 * Joins the engine's render system to a host's context and has a UIPainter fill the UI draw list;
 * renderer_ is set only once attaching succeeds, so otherwise the destructor has nothing to undo.
 */
#include "platform/host/HostRenderer.h"

#include "platform/host/UIPainter.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"

namespace platform {

bool HostRenderer::Attach(Engine& engine, GraphicsContext& context) {
    RenderSystem& r = engine.System<RenderSystem>();
    if (!r.Attach(context)) return false;
    renderer_ = &r;
    painter_ = std::make_unique<UIPainter>(r.Fonts(), r.Sprites());
    UIPainter* painter = painter_.get();
    r.SetUIBuilder([painter](UIDrawList& out, int, int) { painter->Paint(out); });
    return true;
}

HostRenderer::HostRenderer() = default;

HostRenderer::~HostRenderer() {
    if (!renderer_) return;
    // The builder holds a bare pointer to the painter, so it is removed before painter_ is
    // destroyed.
    renderer_->SetUIBuilder(nullptr);
    renderer_->Detach();
}

}  // namespace platform
