/*
 * Parses JSON pointer scripts, plays them into a World and checks what Input and the components
 * see. A script's times are seconds from the start, and its y counts down from the top while
 * Input's counts up from the bottom. `PointerScriptPlayer::Advance` delivers the events due by a
 * given time, and the next `World::Step` makes the pointer events visible as that frame's state,
 * so the tests advance first and step second. The remaining tests check exact error messages, size
 * limits and the refusal of a file that is not a regular one.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/TypeBuilder.h"
#include "platform/input/Input.h"
#include "platform/input/PointerScript.h"
#include "platform/input/PointerScriptPlayer.h"
#include "platform/storage/Store.h"
#include "platform/testing/TraceProbe.h"
#include "platform/testing/World.h"
#include "support/TempFolder.h"

namespace scripttest {

// Keeps the app events in the order they arrive, so a test can check both their order and that
// none came twice.
class AppRecorder : public platform::Component {
    PLATFORM_OBJECT(AppRecorder, platform::Component)

public:
    std::vector<std::string> seen;

protected:
    void OnAppPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void OnAppQuit() override { seen.push_back("quit"); }
};
void AppRecorder::Reflect(platform::Reflector<AppRecorder>&) {}

}  // namespace scripttest

PLATFORM_REGISTER_TYPE(scripttest::AppRecorder)

namespace {

using scripttest::AppRecorder;

using platform::Input;
using platform::PointerAction;
using platform::PointerScript;
using platform::PointerScriptPlayer;
using platform::Vector2;
using platform::testing::TempFolder;
using platform::testing::World;

// Uses EXPECT because gtest's ASSERT macros cannot return from a function that gives back a value;
// after a failed parse the test goes on with whatever `script` holds. `width` and `height` bound
// the coordinates and set the flip: y = 300 on a height of 1920 becomes 1620.
PointerScript MustParse(const std::string& text, int width = 1080, int height = 1920) {
    PointerScript script;
    std::string error;
    EXPECT_TRUE(PointerScript::Parse(text, "script.json", width, height, script, error)) << error;
    return script;
}

// What Input reports after one frame. `presses` and `releases` count that frame alone and start
// again at zero in the next.
struct FrameState {
    bool held, pressed, released;
    Vector2 position;
    int presses = 0, releases = 0;
};

// Plays `script` at 60 frames per second and records what Input shows after each frame.
std::vector<FrameState> Play(PointerScript script, int frames) {
    World world;
    PointerScriptPlayer player(std::move(script));
    std::vector<FrameState> seen;
    for (int k = 1; k <= frames; ++k) {
        // The time is absolute, not a step. Dividing k afresh keeps it exact: 6 / 60.0 is the same
        // double as the literal 0.1, so an event at 0.1 falls in frame 6, while a running sum of
        // 1/60 could land just short and move it to frame 7.
        player.Advance(k / 60.0);
        world.Step();
        // Read after the step, since pushed events only show in Input once a frame has taken them.
        seen.push_back({Input::PointerHeld(), Input::PointerPressed(), Input::PointerReleased(),
                        Input::PointerPosition(), Input::PointerPressCount(),
                        Input::PointerReleaseCount()});
    }
    return seen;
}

TEST(PointerScript, DownMoveUpMapToHeldPressedReleasedOnTheirFrames) {
    const auto seen = Play(MustParse(R"([
        {"t": 0.1, "pointer": "down", "x": 100, "y": 300},
        {"t": 0.2, "pointer": "move", "x": 400, "y": 320},
        {"t": 0.3, "pointer": "up", "x": 420, "y": 320}])"),
                           24);
    // Frame k (1-based) shows the events up to time k/60: down in 6, move in 12, up in 18.
    for (int k = 1; k <= 24; ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        const FrameState& s = seen[size_t(k - 1)];
        // The frame of the down counts as held and the frame of the up does not, so held covers
        // frames 6 to 17.
        EXPECT_EQ(s.held, k >= 6 && k < 18);
        EXPECT_EQ(s.pressed, k == 6);
        EXPECT_EQ(s.released, k == 18);
        // y counts from the bottom; after the lift the pointer stays where it was.
        const Vector2 expected = k < 6    ? Vector2(0, 0)
                                 : k < 12 ? Vector2(100, 1620)
                                 : k < 18 ? Vector2(400, 1600)
                                          : Vector2(420, 1600);
        EXPECT_EQ(s.position, expected);
    }
}

TEST(PointerScript, EventsWithinOneFrameAllCount) {
    // The four frames reach about 0.017, 0.033, 0.05 and 0.067 seconds, so the first two events
    // share frame 1, frame 2 gets none and the last two share frame 3.
    const auto seen = Play(MustParse(R"([
        {"t": 0, "pointer": "down", "x": 0, "y": 0},
        {"t": 0.001, "pointer": "up", "x": 1080, "y": 1920},
        {"t": 0.04, "pointer": "down", "x": 540, "y": 960},
        {"t": 0.045, "pointer": "move", "x": 10, "y": 20}])"),
                           4);
    // A tap inside frame 1: pressed and released together, not held afterwards.
    EXPECT_TRUE(seen[0].pressed);
    EXPECT_TRUE(seen[0].released);
    EXPECT_FALSE(seen[0].held);
    // The far corner is a legal position, as both limits are inclusive; y = 1920 flips to 0.
    EXPECT_EQ(seen[0].position, Vector2(1080, 0));
    EXPECT_FALSE(seen[1].pressed);
    EXPECT_FALSE(seen[1].released);
    // Frame 3 (t = 0.05) takes the second down and the move after it.
    EXPECT_TRUE(seen[2].pressed);
    EXPECT_TRUE(seen[2].held);
    EXPECT_EQ(seen[2].position, Vector2(10, 1900));
    EXPECT_TRUE(seen[3].held);
    EXPECT_FALSE(seen[3].pressed);
}

TEST(PointerScript, TapsQuickerThanAFrameAreEachCounted) {
    const auto seen = Play(MustParse(R"([
        {"t": 0.001, "pointer": "down", "x": 1, "y": 1},
        {"t": 0.002, "pointer": "up", "x": 1, "y": 1},
        {"t": 0.003, "pointer": "down", "x": 2, "y": 1},
        {"t": 0.004, "pointer": "up", "x": 2, "y": 1},
        {"t": 0.005, "pointer": "down", "x": 3, "y": 1},
        {"t": 0.030, "pointer": "up", "x": 3, "y": 1}])"),
                           2);
    // Frame 1 runs to about 0.017 s and takes three downs but only two ups, which leaves the
    // pointer held. The last up, at 0.030, falls in frame 2. The pressed and released flags alone
    // could not show how many taps there were.
    EXPECT_EQ(seen[0].presses, 3);
    EXPECT_EQ(seen[0].releases, 2);
    EXPECT_TRUE(seen[0].held);
    EXPECT_EQ(seen[1].presses, 0);
    EXPECT_EQ(seen[1].releases, 1);
}

// A count kept in the store at the top of the int range stays there: no signed overflow.
TEST(PointerScript, APressCountAtTheTopOfTheRangeStaysThere) {
    World world;
    auto& probe = world.Add<platform::testing::TraceProbe>("Probe");
    probe.key = "unused";
    probe.pressKey = "presses";
    world.Step();
    // Set after the probe has already run a frame, so the next frame has to continue from the
    // stored value and not from a count of its own. Only one more press fits below the limit, and
    // the loop pushes three.
    platform::Store::SetInt("presses", INT32_MAX - 1);
    for (int i = 0; i < 3; ++i) {
        Input::PushPointer(PointerAction::Down, {1, 1});
        Input::PushPointer(PointerAction::Up, {1, 1});
    }
    world.Step();
    EXPECT_EQ(platform::Store::GetInt("presses", 0), INT32_MAX);
    // One more press when the count is already at the limit, which must leave it unchanged.
    Input::PushPointer(PointerAction::Down, {1, 1});
    world.Step();
    EXPECT_EQ(platform::Store::GetInt("presses", 0), INT32_MAX);
}

TEST(PointerScript, PlayerReportsProgress) {
    PointerScriptPlayer player(MustParse(R"([{"t": 1, "pointer": "down", "x": 1, "y": 1},
                                             {"t": 2, "pointer": "up", "x": 1, "y": 1}])"));
    World world;
    EXPECT_FALSE(player.Finished());
    player.Advance(0.5);
    EXPECT_EQ(player.Played(), 0u);
    // An event is due when its time equals the given time, so the one at t = 1 is played here.
    // `Played` counts delivered events, and no frame has to run for it to rise.
    player.Advance(1.0);
    EXPECT_EQ(player.Played(), 1u);
    player.Advance(10.0);
    EXPECT_TRUE(player.Finished());
    // Advancing past the end is allowed and plays nothing twice.
    player.Advance(20.0);
    EXPECT_EQ(player.Played(), 2u);
}

// App events are delivered inside `Advance` itself, while pointer events wait for the next step.
// The quit ends playback, even for an event with the same time.
TEST(PointerScript, AppEventsReachTheComponentsBetweenFramesAndNothingFollowsAQuit) {
    PointerScriptPlayer player(MustParse(R"([
        {"t": 0.5, "app": "pause"},
        {"t": 0.5, "pointer": "down", "x": 1, "y": 1},
        {"t": 1.0, "app": "resume"},
        {"t": 2.0, "app": "quit"},
        {"t": 2.0, "app": "pause"},
        {"t": 3.0, "pointer": "up", "x": 1, "y": 1}])"));
    World world;
    AppRecorder& recorder = world.Add<AppRecorder>("Recorder");
    player.Advance(0.4);
    EXPECT_TRUE(recorder.seen.empty());
    // Both events at 0.5 are due now, but only the pause can be seen before a frame runs.
    player.Advance(0.5);
    EXPECT_EQ(recorder.seen, std::vector<std::string>({"pause"}));
    world.Step();
    EXPECT_TRUE(Input::PointerPressed());
    player.Advance(1.5);
    EXPECT_EQ(recorder.seen, std::vector<std::string>({"pause", "resume"}));
    // Passes the times of all the remaining events at once; the second pause and the up must still
    // be dropped.
    player.Advance(5.0);
    EXPECT_EQ(recorder.seen, std::vector<std::string>({"pause", "resume", "quit"}));
    EXPECT_TRUE(world.GetEngine().IsQuitting());
    // The pause, the down, the resume and the quit; the two entries after the quit are not
    // counted.
    EXPECT_EQ(player.Played(), 4u);
}

TEST(PointerScript, BadEntriesGiveOneErrorWithTheirIndex) {
    // This text is 43 characters long. With a "[" before it the input ends after column 44, which
    // is why the unclosed array is reported at column 45; a change here shifts that number.
    const std::string ok = R"({"t": 0, "pointer": "down", "x": 1, "y": 1})";
    // Messages are compared in full, including those that carry the JSON parser's own wording.
    // Entry indexes count from 0, so the third entry is "entry 2".
    const struct {
        std::string text;
        std::string error;
    } rows[] = {
        {"",
         "script.json: parse error at line 1, column 1: syntax error while parsing value - "
         "unexpected end of input; expected '[', '{', or a literal"},
        {"[" + ok,
         "script.json: parse error at line 1, column 45: syntax error while parsing array - "
         "unexpected end of input; expected ']'"},
        {R"({"t": 0})", "script.json: expected a JSON array of pointer events at the top level"},
        {"[" + ok + ", 5]",
         "script.json: entry 1: expected an object like {\"t\": 0.5, \"pointer\": \"down\", \"x\": "
         "540, \"y\": 960}, got 5"},
        {R"([{"t": 0, "pointer": "down", "x": 1, "y": 1, "button": 2}])",
         "script.json: entry 0: unknown field \"button\""},
        {R"([{"pointer": "down", "x": 1, "y": 1}])",
         "script.json: entry 0: \"t\" must be a number of seconds >= 0 (it is missing)"},
        {R"([{"t": "soon", "pointer": "down", "x": 1, "y": 1}])",
         "script.json: entry 0: \"t\" must be a number of seconds >= 0 (got \"soon\")"},
        {R"([{"t": -0.5, "pointer": "down", "x": 1, "y": 1}])",
         "script.json: entry 0: \"t\" must be a number of seconds >= 0 (got -0.5)"},
        {R"([{"t": 1e400, "pointer": "down", "x": 1, "y": 1}])",
         "script.json: number overflow parsing '1e400'"},
        {"[" + ok + R"(, {"t": 2, "pointer": "move", "x": 1, "y": 1},
                        {"t": 1.5, "pointer": "up", "x": 1, "y": 1}])",
         "script.json: entry 2: \"t\" 1.5 is before the previous entry's 2"},
        {R"([{"t": 0, "pointer": "press", "x": 1, "y": 1}])",
         "script.json: entry 0: \"pointer\" must be \"down\", \"move\" or \"up\" (got \"press\")"},
        {R"([{"t": 0, "x": 1, "y": 1}])",
         "script.json: entry 0: \"pointer\" must be \"down\", \"move\" or \"up\" (it is missing)"},
        {R"([{"t": 0, "pointer": "up", "x": 1081, "y": 1}])",
         "script.json: entry 0: \"x\" must be a number of pixels from 0 to 1080 (got 1081)"},
        {R"([{"t": 0, "pointer": "up", "x": true, "y": 1}])",
         "script.json: entry 0: \"x\" must be a number of pixels from 0 to 1080 (got true)"},
        {R"([{"t": 0, "pointer": "up", "x": 5, "y": -1}])",
         "script.json: entry 0: \"y\" must be a number of pixels from 0 to 1920 (got -1)"},
        {R"([{"t": 0, "pointer": "up", "x": 5}])",
         "script.json: entry 0: \"y\" must be a number of pixels from 0 to 1920 (it is missing)"},
        {"[" + std::string(100000, '[') + std::string(100000, ']') + "]",
         "script.json: nesting is deeper than the limit of 4 levels"},
        {R"([{"t": 0, "pointer": [[[[1]]]], "x": 1, "y": 1}])",
         "script.json: nesting is deeper than the limit of 4 levels"},
        {R"([{"t": 0, "app": "sleep"}])",
         "script.json: entry 0: \"app\" must be \"pause\", \"resume\" or \"quit\" (got "
         "\"sleep\")"},
        {R"([{"t": 0, "app": 1}])",
         "script.json: entry 0: \"app\" must be \"pause\", \"resume\" or \"quit\" (got 1)"},
        {R"([{"t": 0, "app": "pause", "x": 1}])",
         "script.json: entry 0: an app event takes only \"t\" and \"app\" (got \"x\")"},
        {"[" + ok + R"(, {"t": 1, "pointer": "up", "x": 1, "y": 1, "x": 2}])",
         "script.json: at /1/x: the key \"x\" is given twice in one object"},
        {R"([{"t": 0, "pointer": "down\nerror: forged", "x": 1, "y": 1}])",
         "script.json: entry 0: \"pointer\" must be \"down\", \"move\" or \"up\" (got "
         "\"down\\nerror: forged\")"},
        // Brackets inside strings are text, not nesting.
        {R"([{"t": 0, "pointer": "\"[[[[[{{{{", "x": 1, "y": 1}])",
         "script.json: entry 0: \"pointer\" must be \"down\", \"move\" or \"up\" (got "
         "\"\\\"[[[[[{{{{\")"},
    };
    for (const auto& row : rows) {
        // Cut to 80 characters because one row's text is over 200,000 brackets long.
        SCOPED_TRACE(row.text.substr(0, 80));
        PointerScript script;
        std::string error;
        EXPECT_FALSE(PointerScript::Parse(row.text, "script.json", 1080, 1920, script, error));
        EXPECT_EQ(error, row.error);
        // Good entries ahead of the bad one must not be left in the script; the row with times 0,
        // 2 and 1.5 has two of them.
        EXPECT_TRUE(script.Events().empty());
    }
}

TEST(PointerScript, SizeLimitsAreEnforced) {
    std::string many = "[";
    // The `<=` makes one event more than the limit, 100001 in all. They can share t = 0 because
    // only a time earlier than the previous one is an error.
    for (size_t i = 0; i <= PointerScript::kMaxEvents; ++i)
        many += std::string(i ? "," : "") + R"({"t":0,"pointer":"move","x":0,"y":0})";
    many += "]";
    PointerScript script;
    std::string error;
    EXPECT_FALSE(PointerScript::Parse(many, "many.json", 1080, 1920, script, error));
    EXPECT_EQ(error, "many.json: 100001 events, more than the limit of 100000");

    TempFolder dir;
    // One byte over the limit. The content is blanks and so not valid JSON either, yet the size is
    // what must be reported.
    const std::string big =
        dir.Write("big.json", std::string(PointerScript::kMaxFileBytes + 1, ' '));
    EXPECT_FALSE(PointerScript::LoadFile(big, 1080, 1920, script, error));
    EXPECT_EQ(error, big + ": file is larger than the limit of 8388608 bytes");

    EXPECT_FALSE(PointerScript::LoadFile(dir.File("missing.json"), 1080, 1920, script, error));
    EXPECT_EQ(error, dir.File("missing.json") + ": cannot open the input file");

    const std::string good =
        dir.Write("good.json", R"([{"t":0.25,"pointer":"down","x":10,"y":0}])");
    // The size passed here differs from the other tests' to show that the flip follows it: y = 0
    // on a height of 100 becomes 100. The assertions guard the reads of `Events()[0]` below.
    ASSERT_TRUE(PointerScript::LoadFile(good, 200, 100, script, error)) << error;
    ASSERT_EQ(script.Events().size(), 1u);
    EXPECT_EQ(script.Events()[0].action, PointerAction::Down);
    EXPECT_EQ(script.Events()[0].position, Vector2(10, 100));
    // The duration is the time of the last event, here the only one. 0.25 is exact in binary, so
    // plain equality holds.
    EXPECT_EQ(script.Duration(), 0.25);
}

}  // namespace

namespace {

// Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
// does here. The load therefore runs in a child process, where a hang cannot stall the whole test
// run.
TEST(PointerScript, AFifoIsRefusedWithoutWaitingForAWriter) {
    platform::testing::TempFolder dir;
    const std::string fifo = dir.File("input.json");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // If the load blocks, SIGALRM ends the child after five seconds, so the parent's wait
        // always comes back.
        alarm(5);
        platform::PointerScript script;
        std::string error;
        const bool loaded = platform::PointerScript::LoadFile(fifo, 540, 960, script, error);
        // A failed expectation in the child would not reach the parent's results, so the outcome
        // travels as the exit code: 0 for the right error, 1 for anything else. `_exit` also skips
        // the exit handlers and stream buffers copied from the parent by the fork.
        _exit(!loaded && error == fifo + ": cannot read the input file (not a regular file)" ? 0
                                                                                             : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by the alarm did not exit normally, so `WIFEXITED` is false and a hang fails
    // here just as a wrong message does.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace
