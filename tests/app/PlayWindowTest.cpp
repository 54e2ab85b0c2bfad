/*
 * Plays a session in a real window inside the test process, records it, and checks that a headless
 * replay writes the same trace byte for byte. RunPlay holds the test's thread until the session
 * closes, so a second thread feeds the drag and the quit through SDL's event queue. The recording
 * is then loaded and checked, and given to a child process running sim, whose trace is compared
 * with the window's.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "RunCrewrun.h"
#include "app/crewrun/PlayRunner.h"
#include "app/crewrun/SessionRecording.h"
#include "support/PrivateDisplay.h"
#include "support/SourceDir.h"
#include "support/TempFolder.h"

namespace {

using platform::testing::PrivateDisplay;
using platform::testing::TempFolder;

// A drag across the window, fed through SDL's queue as a mouse would: the host's own path.
void PushMouse(Uint32 type, int x, int y) {
    SDL_Event ev{};
    ev.type = type;
    if (type == SDL_MOUSEMOTION) {
        ev.motion.x = x;
        ev.motion.y = y;
        ev.motion.state = SDL_BUTTON_LMASK;
    } else {
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        ev.button.x = x;
        ev.button.y = y;
    }
    SDL_PushEvent(&ev);
}

// Drags once the window is up, then closes it.
class Dragger {
public:
    // The thread starts inside the constructor and reads stop_ at once, which is why stop_ is
    // declared before thread_: members are initialised in order of declaration.
    Dragger()
        : thread_([this] {
              using namespace std::chrono_literals;
              // Nothing is sent until SDL's video is up; stop_ ends the wait if it never comes up.
              while (!stop_ && !SDL_WasInit(SDL_INIT_VIDEO))
                  std::this_thread::sleep_for(10ms);
              std::this_thread::sleep_for(1500ms);
              if (stop_) return;
              PushMouse(SDL_MOUSEBUTTONDOWN, 135, 400);
              for (int i = 1; i <= 20 && !stop_; ++i) {
                  std::this_thread::sleep_for(30ms);
                  // Sweeps x between 95 and 167: i = 1 gives 135 + 8 - 40 = 103, i = 9 gives 167,
                  // and i = 10 wraps round to 95.
                  PushMouse(SDL_MOUSEMOTION, 135 + (i % 10) * 8 - 40, 400);
              }
              PushMouse(SDL_MOUSEBUTTONUP, 120, 400);
              std::this_thread::sleep_for(500ms);
              SDL_Event quit{};
              quit.type = SDL_QUIT;
              SDL_PushEvent(&quit);
          }) {}
    // The flag must be set before the join, or a session that never opened a window would leave
    // the thread waiting and the join with it.
    ~Dragger() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

TEST(PlayWindow, RecordingReplaysHeadlessToTheWindowsTrace) {
    PrivateDisplay display;
    if (!display.Ok()) GTEST_SKIP() << "no display and no Xvfb to start one";
    TempFolder dir;
    { std::ofstream(dir.File("store.json")) << "{\"level_progress\":1,\"coins\":7}\n"; }
    crewrun::PlayOptions options;
    options.width = 270;
    options.height = 480;
    options.frames = 3000;  // closed by the drag's quit well before
    options.seed = 5;
    options.safeArea = {24, 0, 12, 0};  // the UI's layout, and so what a touch hits
    options.assets = crewtest::SourceDir() + "/assets";
    options.store = dir.File("store.json");
    options.trace = dir.File("window.jsonl");
    options.record = dir.File("session.json");
    int status = -1;
    {
        // Lives only in this block, so the thread has been joined before status is judged or the
        // recording is read.
        Dragger drag;
        std::ostringstream out;
        status = crewrun::RunPlay(options, out);
    }
    if (status == crewrun::kNoWindowExit) GTEST_SKIP() << "the display refused a window";
    ASSERT_EQ(status, 0);

    crewrun::SessionRecording session;
    std::string error;
    ASSERT_TRUE(crewrun::SessionRecording::LoadFile(options.record, session, error)) << error;
    EXPECT_EQ(session.scene, "Start");
    EXPECT_EQ(session.seed, 5u);
    EXPECT_EQ(session.width, 270);
    EXPECT_EQ(session.safeArea, options.safeArea);
    EXPECT_LT(session.frames, 3000u) << "the window's close ended the session";
    EXPECT_EQ(session.store.at("coins"), 7) << "the store as it was before the session";
    size_t pointer = 0;
    // The comparison counts as 1 or 0, so this adds up the pointer events.
    for (const auto& e : session.events)
        pointer += e.event.kind == platform::HostEvent::Kind::Pointer;
    EXPECT_GE(pointer, 3u) << "the drag reached the engine";
    EXPECT_EQ(session.events.back().event.kind, platform::HostEvent::Kind::Quit);

    // The replay must neither need nor touch the player's store.
    std::ofstream(dir.File("store.json")) << "{}\n";
    const auto replay =
        crewtest::RunCrewrun({"sim", "--replay", options.record, "--trace",
                              dir.File("replay.jsonl"), "--assets", options.assets});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    const std::string window = TempFolder::Read(options.trace);
    EXPECT_NE(window.find("\"kind\":\"end\""), std::string::npos);
    // Whole files are compared, so a difference in a value, in the order or in the number of
    // records fails.
    EXPECT_EQ(TempFolder::Read(dir.File("replay.jsonl")), window);
    EXPECT_EQ(TempFolder::Read(dir.File("store.json")), "{}\n");
}

}  // namespace
