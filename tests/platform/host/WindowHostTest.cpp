#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeBuilder.h"
#include "platform/host/SdlWindowContext.h"
#include "platform/host/WindowHost.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Screen.h"
#include "platform/testing/World.h"

namespace hosttest {

// Records the app events the window host delivers.
class AppEventProbe final : public platform::Component {
    PLATFORM_OBJECT(AppEventProbe, platform::Component)
    std::vector<std::string> seen;

protected:
    void OnAppPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void OnAppQuit() override { seen.push_back("quit"); }
};

void AppEventProbe::Reflect(platform::Reflector<AppEventProbe>&) {}

}  // namespace hosttest

PLATFORM_REGISTER_TYPE(hosttest::AppEventProbe)

namespace {

using namespace platform;

// Needs a display (run under xvfb-run); skipped where there is none.
TEST(WindowHost, OpensDrawsAndDeliversAppEvents) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        GTEST_SKIP() << "no display: run under xvfb-run to open a window";
    }
    platform::testing::World world;
    WindowHost::Options options;
    options.hidden = false;
    options.vsync = false;
    std::string error;
    auto host = WindowHost::Create(world.GetEngine(), options, error);
    ASSERT_NE(host, nullptr) << error;
    EXPECT_EQ(Screen::Width(), host->Context().DrawableWidth());
    EXPECT_GE(Screen::Width(), 540);
    auto& cam = world.Add<Camera>("cam");
    cam.clearColor = Color(0, 1, 0, 1);
    auto& probe = world.Add<hosttest::AppEventProbe>("probe");

    EXPECT_EQ(host->Run(2), 2);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(host->Renderer().ReadPixels(px, w, h));
    EXPECT_EQ(px[1], 255);

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = SDL_GetWindowID(host->Context().Window());
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&focus);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(host->PumpEvents());
    EXPECT_TRUE(host->QuitRequested());
    // Real focus changes of the window may add more; the pushed ones come in this order.
    ASSERT_GE(probe.seen.size(), 3u);
    EXPECT_EQ(probe.seen.back(), "quit");
    EXPECT_EQ(host->Run(5), 0) << "a quitting host runs no more frames";
}

}  // namespace
