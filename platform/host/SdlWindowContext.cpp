#include "platform/host/SdlWindowContext.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

#include "platform/host/SdlDriverPreload.h"
#include "platform/host/StderrCapture.h"

namespace platform {

std::unique_ptr<SdlWindowContext> SdlWindowContext::Create(const std::string& title, int width,
                                                           int height, bool vsync, bool hidden,
                                                           std::string& error) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
    // GLX rather than EGL on X11: it starts the driver a little slower, but a software
    // rasteriser's frames then reach the server through shared memory instead of being
    // written down the socket, about a millisecond less for every 540x960 frame.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
    const StderrCapture libraryNoise("SDL video");
    auto preload = SdlDriverPreload::Start();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // When the display cannot be reached SDL quietly falls back to a driver that shows
    // nothing; a window there would run unseen, so say so instead.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver ? driver : "";
    if (name == "offscreen" || name == "dummy" || name.empty()) {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        error = "cannot reach the display (";
        error += display ? std::string("DISPLAY=") + display
                         : std::string("WAYLAND_DISPLAY=") + (wayland ? wayland : "");
        error += "): SDL started its invisible '";
        error += name.empty() ? "none" : std::string(name);
        error += "' video driver, so a window would show nothing";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // The real driver's own reason, which the fallback swallowed.
        const char* real = display ? "x11" : "wayland";
        if (SDL_VideoInit(real) != 0) {
            error += " (";
            error += real;
            error += ": ";
            error += SDL_GetError();
            error += ")";
        } else {
            SDL_VideoQuit();
        }
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws into its own framebuffer; the window's needs no depth.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (hidden) flags |= SDL_WINDOW_HIDDEN;
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        error = std::string("SDL window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("SDL OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // The window's own connection holds the driver now.
    preload.reset();
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    auto out = std::unique_ptr<SdlWindowContext>(new SdlWindowContext());
    out->window_ = window;
    out->context_ = context;
    out->RefreshSize();
    return out;
}

SdlWindowContext::~SdlWindowContext() {
    if (leaveToExit_) return;
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlWindowContext::MakeCurrent() {
    if (SDL_GL_GetCurrentContext() == context_) return true;
    return SDL_GL_MakeCurrent(window_, context_) == 0;
}

void SdlWindowContext::Present() {
    SDL_GL_SwapWindow(window_);
}

bool SdlWindowContext::SwapInterval(int count) {
    if (!MakeCurrent()) return false;
    return SDL_GL_SetSwapInterval(count) == 0;
}

int SdlWindowContext::SwapInterval() const {
    return SDL_GL_GetSwapInterval();
}

void SdlWindowContext::RefreshSize() {
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    if (drawableW_ <= 0 || drawableH_ <= 0) {
        drawableW_ = windowW_;
        drawableH_ = windowH_;
    }
}

}  // namespace platform
