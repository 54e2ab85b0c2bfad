/*
 * Ties an SDL window to the engine's frame loop. Create opens the context, tells the engine the
 * drawable size and attaches the renderer. Run then repeats one cycle: PumpEvents translates
 * queued events and passes them through Handle, PaceFrame settles the swap interval and any wait,
 * and the engine ticks. A quit from either the window or the engine ends up in quit_, which stops
 * the loop.
 */
#include "platform/host/WindowHost.h"

#include <SDL.h>

#include "platform/host/SdlWindowContext.h"
#include "platform/input/Input.h"
#include "platform/log/Console.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Engine.h"

namespace platform {

std::unique_ptr<WindowHost> WindowHost::Create(Engine& engine, const Options& options,
                                               std::string& error) {
    const int w = options.width > 0 ? options.width : 540;
    const int h = options.height > 0 ? options.height : 960;
    auto context =
        SdlWindowContext::Create(options.title, w, h, options.vsync, options.hidden, error);
    if (!context) return nullptr;
    auto host = std::unique_ptr<WindowHost>(new WindowHost());
    host->engine_ = &engine;
    // Only records the count: options.vsync stays in force until the game changes the count to
    // another value.
    host->vSyncSeen_ = Application::VSyncCount();
    host->context_ = std::move(context);
    SdlWindowContext& c = *host->context_;
    host->translator_.SetSizes(c.WindowWidth(), c.WindowHeight(), c.DrawableWidth(),
                               c.DrawableHeight());
    engine.SetScreenSize(c.DrawableWidth(), c.DrawableHeight());
    RenderSystem& render = engine.System<RenderSystem>();
    render.ProgramCache(options.cache.empty() ? "" : options.cache + "/programs");
    render.Fonts().UseCache(options.cache);
    if (!host->drawing_.Attach(engine, c)) {
        error = "the window's OpenGL context cannot draw (see the log)";
        // Dropping the half-built host here also closes its window.
        return nullptr;
    }
    host->Renderer().Multisampling(options.samples);
    host->Renderer().ShadowMapSize(options.shadowMapSize);
    return host;
}

WindowHost::~WindowHost() = default;

void WindowHost::Handle(const HostEvent& e) {
    switch (e.kind) {
        case HostEvent::Kind::Pointer:
            Input::PushPointer(e.pointer.action, e.pointer.position);
            break;
        case HostEvent::Kind::Pause:
            engine_->AppPause(true);
            break;
        case HostEvent::Kind::Resume:
            engine_->AppPause(false);
            break;
        case HostEvent::Kind::Quit:
            // Repeated quit events reach the observer, but AppQuit is called from here only once.
            if (!quit_) engine_->AppQuit();
            quit_ = true;
            break;
        case HostEvent::Kind::Resize:
            context_->RefreshSize();
            translator_.SetSizes(context_->WindowWidth(), context_->WindowHeight(),
                                 context_->DrawableWidth(), context_->DrawableHeight());
            engine_->SetScreenSize(context_->DrawableWidth(), context_->DrawableHeight());
            break;
        case HostEvent::Kind::None:
            // Returns rather than breaks, so the observer is not called for events without a
            // meaning.
            return;
    }
    if (observer_) observer_(e);
}

bool WindowHost::PumpEvents() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (filter_ && filter_(ev)) continue;
        Handle(translator_.Translate(ev));
    }
    // Catches a quit the engine began itself, without a window event.
    if (engine_->IsQuitting()) quit_ = true;
    return !quit_;
}

void WindowHost::PaceFrame() {
    const int vsync = Application::VSyncCount();
    if (vsync != vSyncSeen_) {
        // Stored before the attempt, so a refused count is tried and logged once, not on every
        // frame.
        vSyncSeen_ = vsync;
        // Drivers may refuse intervals above 1: plain vsync is the closest they offer.
        if (!context_->SwapInterval(vsync) && !(vsync > 1 && context_->SwapInterval(1))) {
            // Nothing the player can change, and the pacer covers for it.
            Console::Debug("WindowHost: the driver refused swap interval " + std::to_string(vsync) +
                           "; frames are paced by the target rate");
        }
    }
    // The pacer gets the interval SDL reports, not the one requested. If the game asks for 2 and
    // only 1 is accepted, it paces for what is really in force.
    pacer_.BeforeFrame(Application::TargetFrameRate(), context_->SwapInterval());
}

int64_t WindowHost::Run(int64_t maxFrames, const std::function<void()>& afterFrame) {
    int64_t frames = 0;
    // The limit is tested first, so a maxFrames of 0 returns without touching the event queue, and
    // events arriving after the last frame stay queued. A quit found while pumping ends the loop
    // before another tick.
    while ((maxFrames < 0 || frames < maxFrames) && PumpEvents()) {
        PaceFrame();
        engine_->Tick();
        ++frames;
        if (afterFrame) afterFrame();
    }
    return frames;
}

void WindowHost::LeaveToExit() {
    context_->LeaveToExit();
}

bool WindowHost::Screenshot(const std::string& path) {
    return Renderer().SaveScreenshot(path);
}

}  // namespace platform
