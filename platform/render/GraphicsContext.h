#pragma once

namespace platform {

/// An OpenGL 3.3 core context made by a host (window, EGL surfaceless, SDL offscreen). The
/// renderer draws into its own framebuffer and hands the result to Present().
class GraphicsContext {
public:
    virtual ~GraphicsContext() = default;
    /// Makes the context current on this thread; false when it is lost.
    virtual bool MakeCurrent() = 0;
    /// Size in pixels of what is presented (the window's drawable, or the off-screen size).
    virtual int DrawableWidth() const = 0;
    /// Height in pixels of what is presented.
    virtual int DrawableHeight() const = 0;
    /// Whether framebuffer 0 is shown somewhere (a window) and must receive the frame.
    virtual bool HasDefaultFramebuffer() const = 0;
    /// Shows framebuffer 0 (swap); nothing for off-screen contexts.
    virtual void Present() = 0;
    /// How the context was made ("egl-surfaceless", "sdl-offscreen", "sdl-window").
    virtual const char* Kind() const = 0;
};

}  // namespace platform
