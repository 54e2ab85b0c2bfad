#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace crewrun {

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
    /// Pointer script (JSON), trace output and store file; empty when not given.
    std::string input;
    std::string trace;
    std::string store;
    /// Seed of platform::Random.
    uint64_t seed = 1;
    /// Asset root; empty means the default root.
    std::string assets;
    /// --help was given.
    bool help = false;

    /// Seconds of one frame.
    double FrameSeconds() const { return 1.0 / fps; }
    /// Frames to run: --frames, else the run length at --fps rounded up.
    int64_t FrameCount() const {
        if (frames) return *frames;
        return int64_t(std::ceil(seconds.value_or(10.0) * fps - 1e-9));
    }
};

}  // namespace crewrun
