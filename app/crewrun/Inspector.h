#pragma once

#include <string>

#include "app/crewrun/InspectorPanel.h"

union SDL_Event;

namespace platform {
class Engine;
class WindowHost;
}  // namespace platform

namespace crewrun {

/// The window's inspector and profiler (InspectorPanel), toggled with F1. Drawn over the
/// finished frame, so screenshots and the game never see it; the game gets no pointer events
/// that land on it. Must go before the host.
class Inspector {
public:
    static constexpr int kToggleKey = 0x4000003A;  // SDLK_F1

    Inspector(platform::Engine& engine, platform::WindowHost& host);
    ~Inspector();
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    bool Visible() const { return visible_; }
    void Visible(bool value) { visible_ = value; }
    /// Shown at the top of the panel until cleared (a reload that failed), empty: none.
    void Message(std::string text) { panel_.Message(std::move(text)); }
    /// What it shows (tests select and find widgets through it).
    InspectorPanel& Panel() { return panel_; }
    /// Draw commands of the last frame it drew (0 while hidden).
    int LastDrawCommands() const { return drawCommands_; }

private:
    bool HandleEvent(const SDL_Event& event);
    void Draw(int width, int height);

    platform::Engine& engine_;
    platform::WindowHost& host_;
    InspectorPanel panel_;
    bool visible_ = false;
    int drawCommands_ = 0;
    // The pointer as the events told it: the window may not have the focus the library's
    // own polling needs, and a click shorter than a frame must still count.
    float mouseX_ = -1.0f;
    float mouseY_ = -1.0f;
    bool mouseDown_ = false;
    bool clicked_ = false;
};

}  // namespace crewrun
