#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/host/FramePacer.h"
#include "platform/host/HostRenderer.h"
#include "platform/host/SdlEventTranslator.h"
#include "platform/render/CacheFolder.h"

union SDL_Event;

namespace platform {

class Engine;
class RenderSystem;
class SdlWindowContext;

/// Runs the engine in an SDL2 window: portrait 540x960 by default, resizable and high-DPI
/// aware. Mouse and touch feed the primary pointer, focus loss and minimising pause the app
/// (OnAppPause(true), then false on return), closing the window quits (OnAppQuit). The
/// engine's RenderSystem draws into the window at the end of every frame. Must be destroyed
/// before the engine.
class WindowHost {
public:
    struct Options {
        /// Window size in screen coordinates.
        int width = 540;
        /// Window height in screen coordinates.
        int height = 960;
        /// Window title.
        std::string title = "Crew Runner";
        /// Wait for the display's refresh on every frame.
        bool vsync = true;
        /// Create the window hidden (tests).
        bool hidden = false;
        /// Samples per pixel (RenderSystem::Multisampling; -1 is its kAutoSamples): 4 on a GPU,
        /// none on a software rasteriser, which could not hold the frame rate with them.
        int samples = -1;
        /// Texels a side of the sun's shadow map (RenderSystem::ShadowMapSize; -1 is its
        /// kAutoShadowMapSize): 1024 on a GPU, 512 on a software rasteriser.
        int shadowMapSize = -1;
        /// Where linked programs and rasterised glyphs are kept between launches, so the first
        /// frame comes sooner (empty: made every time).
        std::string cache = CacheFolder();
    };

    /// Null with `error` when no window can be opened (no display, no OpenGL 3.3).
    static std::unique_ptr<WindowHost> Create(Engine& engine, const Options& options,
                                              std::string& error);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    /// Hands pending window events to the engine; false once quitting was requested.
    bool PumpEvents();
    /// Applies Application::VSyncCount to the swap interval when the game has changed it
    /// since the last frame (the window starts with Options::vsync), then, with vsync off,
    /// waits for the slot of Application::TargetFrameRate. Run calls it before each frame.
    void PaceFrame();
    /// The pacer PaceFrame uses (tests give it their own clock).
    FramePacer& Pacer() { return pacer_; }
    /// Runs frames (events, pacing, then one engine frame timed by the clock) until quit or
    /// `maxFrames` frames (negative: no limit); `afterFrame` runs after each. Returns the
    /// number of frames run.
    int64_t Run(int64_t maxFrames = -1, const std::function<void()>& afterFrame = {});
    /// Whether the window was closed (or the engine asked to quit).
    bool QuitRequested() const { return quit_; }
    /// Sees every window-system event first; true keeps it from the engine (a tool's
    /// window under the pointer).
    void SetEventFilter(std::function<bool(const SDL_Event&)> filter) {
        filter_ = std::move(filter);
    }
    /// Called with every event after the engine got it (a recorder of the session).
    void OnEvent(std::function<void(const HostEvent&)> observer) {
        observer_ = std::move(observer);
    }
    /// From now on the host's destruction leaves the window, its GL context and SDL's video
    /// to the process's exit, which takes them all at once: for a process about to end,
    /// where taking the driver down piece by piece (its threads, its memory, the connection
    /// to the display) would only cost time.
    void LeaveToExit();
    /// Writes the last frame as PNG; false and an error line on failure.
    bool Screenshot(const std::string& path);
    /// The engine's render system it attached.
    RenderSystem& Renderer() const { return drawing_.Renderer(); }
    /// The window and its context.
    SdlWindowContext& Context() const { return *context_; }

private:
    WindowHost() = default;
    void Handle(const HostEvent& e);

    Engine* engine_ = nullptr;
    std::unique_ptr<SdlWindowContext> context_;
    HostRenderer drawing_;  // after the context: detaches before it goes
    SdlEventTranslator translator_;
    bool quit_ = false;
    FramePacer pacer_;
    int vSyncSeen_ = 1;  // Application::VSyncCount when last applied
    std::function<void(const HostEvent&)> observer_;
    std::function<bool(const SDL_Event&)> filter_;
};

}  // namespace platform
