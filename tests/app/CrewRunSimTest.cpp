/*
 * Plays a test level through the sim command with scripted pointer input and checks the result
 * from outside. One test reads the trace, where the order of events and the last crew record show
 * how the run ended. The other takes two screenshots of a single run and compares how many pixels
 * fall into rough colour classes. Each run writes into its own temporary folder.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <string>
#include <vector>

#include "RunCrewrun.h"
#include "support/TempFolder.h"

namespace {

using crewtest::RunCrewrun;
using crewtest::TestData;
using platform::testing::TempFolder;

// Returns the lines of `text` that contain `needle`, in their original order and without the line
// break.
std::vector<std::string> Lines(const std::string& text, const std::string& needle) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // A last line without a line break ends at the end of the text; `at` then moves past the
        // size and the loop stops.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        if (line.find(needle) != std::string::npos) out.push_back(line);
        at = end + 1;
    }
    return out;
}

// The crew level of tests/data played by `crewrun sim` with each pointer script: its trace
// tells how the run ended, and the last "crew" record says who made it.
TEST(CrewRunSim, TheTraceShowsHowEachScriptEnds) {
    const struct {
        const char* input;
        std::vector<std::string> events;
        const char* last;
    } rows[] = {
        {"inputs/crew_win.json",
         {"StartLevel", "EndLevel"},
         "\"followers\":10,\"tinted\":10,\"end\":\"EndLevel\""},
        {"inputs/crew_lose.json",
         {"StartLevel", "GameOver"},
         "\"followers\":0,\"tinted\":0,\"end\":\"GameOver\""},
    };
    for (const auto& row : rows) {
        // Names the input script in a failure message, since both rows run the same checks.
        SCOPED_TRACE(row.input);
        TempFolder dir;
        const std::string trace = dir.File("trace.jsonl");
        const auto r = RunCrewrun({"sim", "--scene", TestData("scenes/crew_run.json"), "--input",
                                   TestData(row.input), "--seconds", "8", "--trace", trace});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string text = TempFolder::Read(trace);
        std::vector<std::string> events;
        for (const std::string& l : Lines(text, "\"kind\":\"event\"")) {
            // The 8 is the length of the searched key with its opening quote, so n points at the
            // first character of the name. The next quote ends it.
            const size_t n = l.find("\"name\":\"") + 8;
            events.push_back(l.substr(n, l.find('"', n) - n));
        }
        // Compares the whole list, so an extra, missing or reordered event fails as well.
        EXPECT_EQ(events, row.events);
        const auto crew = Lines(text, "\"kind\":\"crew\"");
        ASSERT_FALSE(crew.empty());
        EXPECT_NE(crew.back().find(row.last), std::string::npos) << crew.back();
    }
}

// Pixel counts of one screenshot; pixels that match none of the colours count only in `total`.
struct Tally {
    int total = 0, sky = 0, road = 0, pink = 0, yellow = 0;
};

Tally Count(const std::string& path) {
    Tally t;
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes the stride four bytes per pixel whatever the file holds; n
    // receives the file's own channel count and is not used.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    // An unreadable image gives all zeros, which the test catches by requiring a total above 0.
    if (!data) return t;
    t.total = w * h;
    for (int i = 0; i < t.total; ++i) {
        const unsigned char* p = data + size_t(i) * 4;
        const int r = p[0], g = p[1], b = p[2];
        // The ranges do not overlap, so a pixel lands in one class at most. For example (150, 155,
        // 160) is nearly grey and counts as road, while (230, 220, 40) counts as yellow.
        if (b > 200 && g > 140 && r < 150) ++t.sky;
        if (std::abs(r - g) < 16 && std::abs(g - b) < 24 && r > 110 && r < 200) ++t.road;
        if (r > 180 && g < 120 && b > 90 && b < 190) ++t.pink;
        if (r > 180 && g > 180 && b < 90) ++t.yellow;
    }
    stbi_image_free(data);
    return t;
}

// At the start the crew stands yellow on the grey track under the sky; mid-run, past the
// pool, the same crew is pink.
TEST(CrewRunSim, ScreenshotsShowTheTrackAndTheCrewTakingTheTint) {
    TempFolder dir;
    const std::string start = dir.File("start.png"), mid = dir.File("mid.png");
    // The run lasts 2.2 seconds so that it reaches the second screenshot at 2.1.
    const auto r = RunCrewrun({"sim", "--scene", TestData("scenes/crew_run.json"), "--input",
                               TestData("inputs/crew_win.json"), "--seconds", "2.2", "--screenshot",
                               start, "--at", "0.2", "--screenshot", mid, "--at", "2.1"});
    // Only the missing graphics context skips the test; any other failure still reaches the exit
    // code check below.
    if (r.exitCode == 1 && r.err.find("needs an off-screen OpenGL context") != std::string::npos) {
        GTEST_SKIP() << "no off-screen OpenGL context here: " << r.err;
    }
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Tally a = Count(start), b = Count(mid);
    ASSERT_GT(a.total, 0);
    // Equal sizes let the pixel counts of the two frames be compared directly.
    ASSERT_EQ(a.total, b.total);
    // Collects all counts in one text, so any failed threshold shows both frames in full.
    std::string seen;
    for (const Tally* t : {&a, &b}) {
        seen.append(t == &a ? "start:" : "; mid:");
        seen.append(" sky ").append(std::to_string(t->sky));
        seen.append(" road ").append(std::to_string(t->road));
        seen.append(" pink ").append(std::to_string(t->pink));
        seen.append(" yellow ").append(std::to_string(t->yellow));
    }
    for (const Tally& t : {a, b}) {
        // The limits are shares of the frame: over 2% sky and over 20% road, in both screenshots.
        EXPECT_GT(t.sky, t.total / 50) << seen;
        EXPECT_GT(t.road, t.total / 5) << seen;
    }
    EXPECT_GT(a.yellow, a.total / 100) << seen;
    EXPECT_GT(b.pink, b.total / 100) << seen;
    // Yellow must fall below a quarter of its starting count: from 4000 pixels, fewer than 1000
    // may remain. Some are tolerated because other things in view may be yellow.
    EXPECT_LT(b.yellow * 4, a.yellow) << seen;
}

}  // namespace
