#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeBuilder.h"
#include "platform/host/SdlWindowContext.h"
#include "platform/host/WindowHost.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Screen.h"
#include "platform/testing/World.h"
#include "support/LitBoxScene.h"
#include "support/PrivateDisplay.h"
#include "support/WindowPixels.h"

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
using platform::testing::PrivateDisplay;

// A private server that has just named its display may not take clients yet on a loaded
// machine; the host then refuses the invisible fallback driver, so try again for a while.
std::unique_ptr<WindowHost> CreateHost(platform::testing::World& world,
                                       const WindowHost::Options& options, std::string& error) {
    for (int attempt = 0;; ++attempt) {
        auto host = WindowHost::Create(world.GetEngine(), options, error);
        if (host || attempt == 30) return host;
        usleep(100000);
    }
}

TEST(WindowHost, OpensDrawsAndDeliversAppEvents) {
    PrivateDisplay display;
    if (!display.Ok()) GTEST_SKIP() << "no display and no Xvfb to start one";
    platform::testing::World world;
    WindowHost::Options options;
    options.hidden = false;
    options.vsync = false;
    std::string error;
    auto host = CreateHost(world, options, error);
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

// The window shows the frame target's pixels unchanged: a lit, shadowed box over the sky,
// with the UI's text on top.
TEST(WindowHost, ShowsTheFrameAsDrawn) {
    PrivateDisplay display;
    if (!display.Ok()) GTEST_SKIP() << "no display and no Xvfb to start one";
    platform::testing::World world;
    WindowHost::Options options;
    options.hidden = false;
    options.vsync = false;
    std::string error;
    auto host = CreateHost(world, options, error);
    ASSERT_NE(host, nullptr) << error;
    crewtest::LitBoxScene scene(world);
    ASSERT_EQ(host->Run(2), 2);
    std::vector<uint8_t> frame;
    int w = 0, h = 0;
    ASSERT_TRUE(host->Renderer().ReadPixels(frame, w, h));
    ASSERT_EQ(w, host->Context().DrawableWidth());
    ASSERT_EQ(h, host->Context().DrawableHeight());
    for (size_t i = 3; i < frame.size(); i += 4)
        frame[i] = 255;  // the window has no alpha to compare
    const std::vector<uint8_t> shown =
        platform::testing::WindowPixels(host->Context().Window(), w, h);
    if (shown.empty()) GTEST_SKIP() << "not an X11 window";
    size_t differ = 0;
    for (size_t i = 0; i < frame.size(); ++i)
        differ += frame[i] != shown[i];
    EXPECT_EQ(differ, 0u);
}

// The game's frame settings reach the window: the swap interval follows VSyncCount, and
// with vsync off the target frame rate paces the frames (on a fake clock here).
TEST(WindowHost, HonoursVSyncCountAndTargetFrameRate) {
    PrivateDisplay display;
    if (!display.Ok()) GTEST_SKIP() << "no display and no Xvfb to start one";
    // Mesa's software rasteriser offers swap control through EGL only; the environment
    // outweighs the window host's own preference for GLX.
    const char* oldEgl = std::getenv("SDL_VIDEO_X11_FORCE_EGL");
    const std::string savedEgl = oldEgl ? oldEgl : "";
    setenv("SDL_VIDEO_X11_FORCE_EGL", "1", 1);
    struct Restore {
        bool had;
        std::string value;
        ~Restore() {
            if (had) {
                setenv("SDL_VIDEO_X11_FORCE_EGL", value.c_str(), 1);
            } else {
                unsetenv("SDL_VIDEO_X11_FORCE_EGL");
            }
        }
    } restore{oldEgl != nullptr, savedEgl};
    platform::testing::World world;
    WindowHost::Options options;
    options.vsync = false;
    std::string error;
    auto host = CreateHost(world, options, error);
    ASSERT_NE(host, nullptr) << error;
    double now = 10.0;
    std::vector<double> slept;
    host->Pacer() = FramePacer([&] { return now; },
                               [&](double s) {
                                   slept.push_back(s);
                                   now += s;
                               });
    EXPECT_EQ(host->Run(2), 2);
    EXPECT_TRUE(slept.empty()) << "no target frame rate: nothing to wait for";

    Application::TargetFrameRate(20);
    Application::VSyncCount(0);
    EXPECT_EQ(host->Run(3), 3);
    EXPECT_EQ(host->Context().SwapInterval(), 0);
    ASSERT_EQ(slept.size(), 2u);
    EXPECT_NEAR(slept[0], 0.05, 1e-9);
    EXPECT_NEAR(slept[1], 0.05, 1e-9);

    Application::VSyncCount(1);
    slept.clear();
    EXPECT_EQ(host->Run(2), 2);
    if (host->Context().SwapInterval() != 1) GTEST_SKIP() << "this driver offers no swap control";
    EXPECT_TRUE(slept.empty()) << "vsync paces the frames instead";
}

}  // namespace
