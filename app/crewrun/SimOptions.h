#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace crewrun {

/// A picture of the frame to write: after the first frame whose game time reaches `at`.
struct SimScreenshot {
    std::string file;
    double at = 0.0;
};

/// Everything `crewrun sim` is told on its command line.
struct SimOptions {
    /// Scene name under the asset root, or a path to a scene file.
    std::string scene;
    /// Run length: game seconds or frames (one of them; 10 seconds when neither).
    std::optional<double> seconds;
    std::optional<int64_t> frames;
    /// Frames per second of the fixed frame time.
    double fps = 60.0;
    /// Screen size in pixels.
    int width = 1080;
    int height = 1920;
    /// Pixels a notch or system bars cover: top, right, bottom, left.
    std::array<int, 4> safeArea{};
    /// Pointer script (JSON), trace output and store file; empty when not given.
    std::string input;
    std::string trace;
    std::string store;
    /// A session recorded by `crewrun play --record`, played instead of a scene and script.
    std::string replay;
    /// Seed of platform::Random.
    uint64_t seed = 1;
    /// Asset root; empty means the default root.
    std::string assets;
    /// PNG pictures of the running scene, in the order given (drawn off screen).
    std::vector<SimScreenshot> screenshots;
    /// Draw the debug overlay (gizmo boxes) in the screenshots.
    bool overlay = false;
    /// --help was given.
    bool help = false;

    /// Seconds of one frame.
    double FrameSeconds() const { return 1.0 / fps; }
    /// Game seconds the run lasts.
    double RunSeconds() const { return double(FrameCount()) * FrameSeconds(); }
    /// Frames to run: --frames, else the run length at --fps rounded up.
    int64_t FrameCount() const {
        if (frames) return *frames;
        return int64_t(std::ceil(seconds.value_or(10.0) * fps - 1e-9));
    }
};

}  // namespace crewrun
