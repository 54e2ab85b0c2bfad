#include "platform/host/SdlDriverPreload.h"

#include <epoxy/glx.h>

#include <cstdlib>
#include <string_view>

namespace platform {

std::unique_ptr<SdlDriverPreload> SdlDriverPreload::Start() {
    const char* display = std::getenv("DISPLAY");
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    if (!display || !*display || (wanted && *wanted && std::string_view(wanted) != "x11")) {
        return nullptr;
    }
    // Two threads then talk to the server, each on its own connection.
    if (!XInitThreads()) return nullptr;
    auto preload = std::unique_ptr<SdlDriverPreload>(new SdlDriverPreload());
    SdlDriverPreload* self = preload.get();
    self->helper_ = std::thread([self] {
        Display* x = XOpenDisplay(nullptr);
        if (!x) return;
        self->display_ = x;
        // Listing the configurations makes GLX load and start the driver for the screen.
        int count = 0;
        if (GLXFBConfig* configs = glXGetFBConfigs(x, DefaultScreen(x), &count)) XFree(configs);
    });
    return preload;
}

SdlDriverPreload::~SdlDriverPreload() {
    if (helper_.joinable()) helper_.join();
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

}  // namespace platform
