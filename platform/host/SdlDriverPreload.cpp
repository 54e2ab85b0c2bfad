#include "platform/host/SdlDriverPreload.h"

#include <epoxy/glx.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <thread>

namespace platform {

// Shared by the helper and its owner, so either may be the last to go.
struct SdlDriverPreload::State {
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    bool abandoned = false;
    Display* display = nullptr;
};

SdlDriverPreload::SdlDriverPreload(std::shared_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<SdlDriverPreload> SdlDriverPreload::Start() {
    const char* display = std::getenv("DISPLAY");
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    if (!display || !*display || (wanted && *wanted && std::string_view(wanted) != "x11")) {
        return nullptr;
    }
    // Two threads then talk to the server, each on its own connection.
    if (!XInitThreads()) return nullptr;
    auto state = std::make_shared<State>();
    std::thread([state] {
        Display* x = XOpenDisplay(nullptr);
        if (x) {
            // Listing the configurations makes GLX load and start the driver for the screen.
            int count = 0;
            if (GLXFBConfig* configs = glXGetFBConfigs(x, DefaultScreen(x), &count)) {
                XFree(configs);
            }
        }
        std::unique_lock<std::mutex> lock(state->mutex);
        if (state->abandoned) {
            lock.unlock();
            if (x) XCloseDisplay(x);
            return;
        }
        state->display = x;
        state->done = true;
        state->doneChanged.notify_all();
    }).detach();
    return std::unique_ptr<SdlDriverPreload>(new SdlDriverPreload(std::move(state)));
}

SdlDriverPreload::~SdlDriverPreload() {
    std::unique_lock<std::mutex> lock(state_->mutex);
    if (!state_->doneChanged.wait_for(lock, std::chrono::seconds(5),
                                      [this] { return state_->done; })) {
        state_->abandoned = true;
        return;
    }
    Display* x = state_->display;
    lock.unlock();
    if (x) XCloseDisplay(x);
}

}  // namespace platform
