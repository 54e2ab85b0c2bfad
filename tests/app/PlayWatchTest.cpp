/*
 * Edits a scene file under a running child process and checks that the good edit is taken up and
 * the broken one refused. The callback given to RunCrewrunWhile makes the edits while the child
 * plays, with the child's trace file as the sign that a step has taken effect. The exit code,
 * error output and record counts are judged after the child has ended.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "RunCrewrun.h"
#include "support/PrivateDisplay.h"
#include "support/TempFolder.h"

namespace {

using platform::testing::TempFolder;

// The message goes into the JSON as it is, so it must hold no quotes or backslashes.
std::string ProbeScene(const std::string& message) {
    return R"({"name": "Probe", "objects": [{"name": "Probe", "components": [
        {"type": "platform::testing::TraceProbe", "fields": {"message": ")" +
           message + R"("}}]}]})";
}

// Waits until `file` holds `text` (at most ten seconds).
bool WaitFor(const std::string& file, const std::string& text) {
    for (int i = 0; i < 200; ++i) {
        if (TempFolder::Read(file).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(PlayWatch, AChangedSceneLoadsAgainAndABrokenOneLeavesTheOldRunning) {
    platform::testing::PrivateDisplay display;
    if (!display.Ok()) GTEST_SKIP() << "no display and no Xvfb to start one";
    TempFolder dir;
    std::filesystem::create_directories(dir.File("assets/scenes"));
    dir.Write("assets/scenes/Probe.json", ProbeScene("first"));
    const std::string trace = dir.File("trace.jsonl");
    bool reloaded = false, refused = false;
    const auto r = crewtest::RunCrewrunWhile(
        {"play", "--watch", "--scene", "Probe", "--assets", dir.File("assets"), "--size", "200x300",
         "--store", dir.File("store.json"), "--trace", trace},
        [&](pid_t pid) {
            // Each write waits for the trace to show the step before it; written back to back, the
            // second scene could be overwritten before it was ever loaded.
            if (WaitFor(trace, "\"first\"")) {
                dir.Write("assets/scenes/Probe.json", ProbeScene("second"));
                reloaded = WaitFor(trace, "\"second\"");
                dir.Write("assets/scenes/Probe.json", "{\"name\": \"Probe\", \"objects\": [");
                refused = WaitFor(trace, "the scene keeps running as it was");
            }
            // Sent even when a wait ran out, so that the child does not run on until its time
            // limit.
            kill(pid, SIGTERM);  // the window's close
        });
    if (r.exitCode == 3) GTEST_SKIP() << "the display refused a window: " << r.err;
    EXPECT_TRUE(reloaded) << r.err;
    EXPECT_TRUE(refused) << r.err;
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string records = TempFolder::Read(trace);
    // Loaded twice, not a third time: the broken file never replaced the scene.
    size_t loads = 0;
    // Stepping one past the start of a match keeps find from returning the same one for ever.
    for (size_t at = 0; (at = records.find("\"phase\":\"loaded\"", at)) != std::string::npos; ++at)
        ++loads;
    EXPECT_EQ(loads, 2u) << records;
    EXPECT_NE(r.err.find("warning: hot reload: scenes/Probe.json: not valid JSON"),
              std::string::npos)
        << r.err;
    EXPECT_NE(records.find("\"kind\":\"end\""), std::string::npos) << "it ran on to its end";
}

}  // namespace
