/*
 * Creates a WebGL 2 context on one canvas and keeps the canvas's pixel size beside it. Create
 * fills in the selector and handle, makes the context current and reads the starting size; Resize
 * then changes both the canvas and the cached width and height.
 */
#include "platform/host/web/WebGLContext.h"

#include <emscripten/html5.h>

namespace platform {

std::unique_ptr<WebGLContext> WebGLContext::Create(const std::string& canvas, std::string& error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    // The renderer draws into its own framebuffer with depth and copies the result here.
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle =
        emscripten_webgl_create_context(canvas.c_str(), &attrs);
    if (handle <= 0) {
        error = "no WebGL 2 context on '" + canvas + "' (error " + std::to_string(handle) + ")";
        return nullptr;
    }
    // The constructor is private, so make_unique cannot be used here.
    auto context = std::unique_ptr<WebGLContext>(new WebGLContext());
    context->canvas_ = canvas;
    context->handle_ = static_cast<int>(handle);
    // handle_ is already set, so returning early lets the destructor destroy the browser's
    // context.
    if (!context->MakeCurrent()) {
        error = "the WebGL 2 context on '" + canvas + "' cannot be made current";
        return nullptr;
    }
    int w = 0;
    int h = 0;
    emscripten_get_canvas_element_size(canvas.c_str(), &w, &h);
    context->width_ = w;
    context->height_ = h;
    return context;
}

WebGLContext::~WebGLContext() {
    if (handle_ > 0) emscripten_webgl_destroy_context(handle_);
}

bool WebGLContext::MakeCurrent() {
    return emscripten_webgl_make_context_current(handle_) == EMSCRIPTEN_RESULT_SUCCESS;
}

// Sizes of zero or less leave the canvas and the cached size as they were.
void WebGLContext::Resize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    emscripten_set_canvas_element_size(canvas_.c_str(), width, height);
    width_ = width;
    height_ = height;
}

}  // namespace platform
