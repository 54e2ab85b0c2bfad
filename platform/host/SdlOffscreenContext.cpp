/*
 * Makes an OpenGL 3.3 core context on a hidden window of SDL's offscreen video driver. Create
 * acquires the video subsystem, the window and the context in that order, and each failure gives
 * back what was already acquired. The destructor releases the same three in reverse.
 */
#include "platform/host/SdlOffscreenContext.h"

#include <SDL.h>

namespace platform {

std::unique_ptr<SdlOffscreenContext> SdlOffscreenContext::Create(int width, int height,
                                                                 std::string& error) {
    // SDL reads this hint when the video subsystem starts, so it must be set before then.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL offscreen video driver: ") + SDL_GetError();
        return nullptr;
    }
    // These attributes apply to windows and contexts created afterwards, so they precede both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    const int w = width > 0 ? width : 1;
    const int h = height > 0 ? height : 1;
    SDL_Window* window =
        SDL_CreateWindow("crewrun", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        error = std::string("SDL offscreen window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("SDL offscreen OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    auto out = std::unique_ptr<SdlOffscreenContext>(new SdlOffscreenContext());
    out->window_ = window;
    out->context_ = context;
    out->width_ = w;
    out->height_ = h;
    return out;
}

SdlOffscreenContext::~SdlOffscreenContext() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlOffscreenContext::MakeCurrent() {
    return SDL_GL_MakeCurrent(window_, context_) == 0;
}

// Only the reported size changes; the hidden window keeps the size it was created with.
void SdlOffscreenContext::Resize(int width, int height) {
    if (width > 0) width_ = width;
    if (height > 0) height_ = height;
}

}  // namespace platform
