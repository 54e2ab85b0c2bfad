/*
 * Creates an OpenGL 3.3 core or OpenGL ES 3.0 context through EGL with no window or drawing
 * surface behind it. Create goes from client extensions to display, API, config and context, and
 * builds the object only once that context is current, so a failure yields null and an error text.
 * The object then keeps the display and context for MakeCurrent and the destructor. Its width and
 * height are plain numbers, since there is no EGL surface to size.
 */
#include "platform/host/EglSurfacelessContext.h"

#include <epoxy/egl.h>

#include <cstring>

#include "platform/host/StderrCapture.h"

namespace platform {

namespace {

// Reading eglGetError also resets the thread's error state, so a second read would report success.
// A code of 0x3009 gives "what (EGL error 0x3009)".
std::string EglError(const char* what) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " (EGL error 0x%04x)", static_cast<unsigned>(eglGetError()));
    return std::string(what) + buf;
}

// Matches whole names in a space-separated list, since one extension name can begin another.
// Looking for "EGL_KHR_image" in "EGL_KHR_image_base EGL_KHR_image", the hit at 0 is followed by
// '_' and skipped; the one at 19 ends the list and counts. A null list, which EGL returns when the
// query fails, holds nothing.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name)) {
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<EglSurfacelessContext> EglSurfacelessContext::Create(int width, int height,
                                                                     std::string& error, Api api) {
    const StderrCapture libraryNoise("EGL");
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
        return nullptr;
    }
    EGLDisplay display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        error = EglError("no surfaceless EGL display");
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        error = EglError("cannot initialise the surfaceless EGL display");
        return nullptr;
    }
    // On failure the display is left initialised, as after a success (see the destructor).
    auto fail = [&](const char* what) {
        error = EglError(what);
        return nullptr;
    };
    if (!HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        error = "EGL display cannot make a context current without a surface";
        return nullptr;
    }
    const bool es = api == Api::Es30;
    // The bound API is per-thread state that decides which kind of context eglCreateContext makes,
    // so this has to come first.
    if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API))
        return fail(es ? "EGL cannot bind OpenGL ES" : "EGL cannot bind desktop OpenGL");
    // Without EGL_SURFACE_TYPE, EGL would default to asking for window support and pass over
    // configs that lack it.
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                    es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(display, configAttribs, &config, 1, &count);
    const EGLint desktopAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     3,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};
    const EGLint esAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                EGL_NONE};
    // With no matching config, count stays 0 and the context is requested without one.
    EGLContext context = eglCreateContext(display, count > 0 ? config : EGL_NO_CONFIG_KHR,
                                          EGL_NO_CONTEXT, es ? esAttribs : desktopAttribs);
    if (context == EGL_NO_CONTEXT)
        return fail(es ? "cannot create an OpenGL ES 3.0 context"
                       : "cannot create an OpenGL 3.3 core context");
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        eglDestroyContext(display, context);
        return fail("cannot make the surfaceless context current");
    }
    auto out = std::unique_ptr<EglSurfacelessContext>(new EglSurfacelessContext());
    out->display_ = display;
    out->context_ = context;
    out->api_ = api;
    // Sizes are kept at 1 or more: 0 by 720 becomes 1 by 720.
    out->width_ = width > 0 ? width : 1;
    out->height_ = height > 0 ? height : 1;
    return out;
}

EglSurfacelessContext::~EglSurfacelessContext() {
    // The display stays initialised: it is one per process and shared by every context made
    // on it, so terminating it would pull the driver from under any other context, and the
    // next context starts faster with the driver still loaded.
    if (display_) {
        // Released first, because EGL defers destroying a context while it is current.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_) eglDestroyContext(display_, context_);
    }
}

bool EglSurfacelessContext::MakeCurrent() {
    if (eglGetCurrentContext() == context_) return true;
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

// Each side is judged alone: Resize(0, 600) on 1280 by 720 gives 1280 by 600.
void EglSurfacelessContext::Resize(int width, int height) {
    if (width > 0) width_ = width;
    if (height > 0) height_ = height;
}

}  // namespace platform
