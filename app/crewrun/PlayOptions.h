#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace crewrun {

/// Everything `crewrun play` is told on its command line.
struct PlayOptions {
    /// Scene name under the asset root, or a path to a scene file; the game's start-up scene
    /// by default; empty: the engine's built-in showcase.
    std::string scene = "Start";
    /// Window size in screen coordinates (portrait by default).
    int width = 540;
    int height = 960;
    /// Pixels a notch or system bars cover: top, right, bottom, left.
    std::array<int, 4> safeArea{};
    /// Asset root; empty means the default root.
    std::string assets;
    /// A level folder laid over the assets (settings/LevelSet.json, scenes/): its set plays.
    std::string levels;
    /// Key-value store file; empty: in memory.
    std::string store;
    /// Trace records and the session recording written there; empty: none.
    std::string trace;
    std::string record;
    /// Seed of platform::Random.
    uint64_t seed = 1;
    /// Frames to run before closing by itself; 0: until the window is closed.
    int64_t frames = 0;
    /// Print when the first frame was presented, measured from the process start.
    bool startupTime = false;
    /// Samples per pixel of multisampling, 0 or 1 for none; -1: 4 on a GPU, none on a
    /// software rasteriser.
    int samples = -1;
    /// Load the current scene again when its data changes on disk.
    bool watch = false;
    /// Draw the debug overlay (gizmo boxes of invisible volumes).
    bool overlay = false;
    /// The process ends with the run (the command line's play, not a test's): the window is
    /// left to the exit rather than taken down (see PlayExit.h).
    bool endsProcess = false;
    /// --help was given.
    bool help = false;
};

}  // namespace crewrun
