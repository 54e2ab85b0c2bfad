#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/host/FramePacer.h"
#include "platform/host/HostRenderer.h"
#include "platform/host/web/WebPointerTranslator.h"

namespace platform {

class Engine;
class RenderSystem;
class WebGLContext;

/// Runs the engine in a browser page: a WebGL 2 context on the page's canvas, one engine
/// frame per animation frame, touch and mouse as the primary pointer, the canvas's backing
/// store following its CSS size (times the device pixel ratio, capped) and a hidden page
/// pausing the app. Built for the browser only.
class WebHost {
public:
    struct Options {
        /// CSS selector of the canvas.
        std::string canvas = "#canvas";
        /// Highest device pixel ratio drawn at; phones report up to 4.
        double maxPixelRatio = 2.0;
    };

    /// Null with `error` when the page gives no WebGL 2 context.
    static std::unique_ptr<WebHost> Create(Engine& engine, const Options& options,
                                           std::string& error);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    /// Starts the animation-frame loop and returns; `afterFrame` runs after each frame. The
    /// host must then live as long as the page.
    void Start(std::function<void()> afterFrame = {});
    /// Frames run since Start.
    int64_t Frames() const { return frames_; }
    /// The engine's render system it attached.
    RenderSystem& Renderer() const { return drawing_.Renderer(); }

    /// Sees every event first; true keeps it from the engine (a tool's panel under the
    /// pointer).
    void SetEventFilter(std::function<bool(const HostEvent&)> filter) {
        filter_ = std::move(filter);
    }
    /// Called with every event after the engine got it (a recorder of the session).
    void OnEvent(std::function<void(const HostEvent&)> observer) {
        observer_ = std::move(observer);
    }
    /// Saves the browser's copy of the persistent folder to its storage (IndexedDB); writes
    /// that arrive while one is running are saved right after it.
    static void PersistStorage();

private:
    WebHost() = default;
    void Handle(const HostEvent& e);
    void RefreshSize();
    bool RunFrame(double timeMs);

    Engine* engine_ = nullptr;
    Options options_;
    std::unique_ptr<WebGLContext> context_;
    HostRenderer drawing_;  // after the context: detaches before it goes
    WebPointerTranslator pointer_;
    std::function<void()> afterFrame_;
    std::function<void(const HostEvent&)> observer_;
    std::function<bool(const HostEvent&)> filter_;
    int64_t frames_ = 0;
    FramePacer pacer_;
    bool paused_ = false;
    bool sizeDirty_ = true;

    friend struct WebHostCallbacks;
};

}  // namespace platform
