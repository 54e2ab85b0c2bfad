#pragma once

#include <memory>

namespace platform {

/// Starts the X server's OpenGL driver on a helper thread while SDL sets up its video
/// subsystem, which spends most of that time waiting on the server: the driver's libraries
/// are then loaded and relocated, and its settings read, by the time the window asks for
/// them. The helper asks GLX through a display connection of its own, which stays open
/// until this goes (closing it earlier could unload the driver again), so it should go once
/// the window's context exists.
class SdlDriverPreload {
public:
    /// Nothing is started where SDL would not use X11 (no DISPLAY, another video driver
    /// asked for).
    static std::unique_ptr<SdlDriverPreload> Start();
    SdlDriverPreload(const SdlDriverPreload&) = delete;
    SdlDriverPreload& operator=(const SdlDriverPreload&) = delete;
    /// Waits for the helper, a few seconds at most: a helper still stuck on the server then
    /// closes its connection itself whenever it is done (it gives up quietly when the
    /// server cannot be reached).
    ~SdlDriverPreload();

private:
    struct State;
    explicit SdlDriverPreload(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
};

}  // namespace platform
