#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "RunCrewrun.h"
#include "support/TempFolder.h"

namespace {

using crewtest::RunCrewrun;
using platform::testing::TempFolder;

std::vector<unsigned char> LoadRgb(const std::string& path, int& w, int& h) {
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 3);
    if (!data) return {};
    std::vector<unsigned char> rgb(data, data + size_t(w) * size_t(h) * 3);
    stbi_image_free(data);
    return rgb;
}

size_t ChangedPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    size_t n = 0;
    for (size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3)
        n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return n;
}

// Appended: GCC 12 at -O3 warns falsely on a chain of + here.
std::string FrameName(int i) {
    return std::string("f").append(std::to_string(i)).append(".png");
}

// Mid-run at 60 frames per second over 50 Hz physics: every frame moves the picture about
// as much as the others. Drawn at the simulated poses, every sixth frame showed the same
// step twice and changed a sixth of what the others did.
TEST(SimMotion, EveryFrameMidRunMovesThePicture) {
    TempFolder dir;
    const std::string store = dir.Write("store.json", R"({"level_progress": 2, "KUILevel": 3})");
    const std::string input =
        dir.Write("tap.json", R"([{"t": 1.0, "pointer": "down", "x": 270, "y": 700},
                                 {"t": 1.1, "pointer": "up", "x": 270, "y": 700}])");
    constexpr int kFrames = 37;  // 36 changes
    std::vector<std::string> args = {"sim",     "--scene", "Start", "--seconds", "5",  "--size",
                                     "540x960", "--store", store,   "--input",   input};
    for (int i = 0; i < kFrames; ++i) {
        args.push_back("--screenshot");
        args.push_back(dir.File(FrameName(i)));
        args.push_back("--at");
        // Just past the frame's time, so each picture is that frame.
        args.push_back(std::to_string(4.0 + i / 60.0 + 1e-4));
    }
    const auto r = RunCrewrun(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    std::vector<std::vector<unsigned char>> frames;
    for (int i = 0; i < kFrames; ++i) {
        int w = 0, h = 0;
        frames.push_back(LoadRgb(dir.File(FrameName(i)), w, h));
        ASSERT_EQ(w, 540) << "frame " << i;
        ASSERT_EQ(h, 960) << "frame " << i;
    }
    std::vector<size_t> changes;
    for (int i = 1; i < kFrames; ++i)
        changes.push_back(ChangedPixels(frames[i - 1], frames[i]));
    std::vector<size_t> sorted = changes;
    std::sort(sorted.begin(), sorted.end());
    const size_t median = sorted[sorted.size() / 2];
    ASSERT_GT(median, 10000u) << "the crew is not running at 4 s";
    for (size_t i = 0; i < changes.size(); ++i)
        EXPECT_GE(changes[i] * 2, median) << "frame " << i + 1 << " changed " << changes[i]
                                          << " pixels, the median frame " << median;
}

}  // namespace
