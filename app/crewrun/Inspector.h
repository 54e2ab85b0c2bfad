#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Object.h"

union SDL_Event;

namespace platform {
class Engine;
class SceneObject;
class WindowHost;
}  // namespace platform

namespace crewrun {

/// The window's inspector and profiler, toggled with F1: the object tree of every loaded
/// scene, the selected object's components with their reflected fields (numbers and colours
/// editable live), and the frame: its time per phase as a graph, draw calls, followers and
/// tinted. Drawn over the finished frame, so screenshots and the game never see it; the game
/// gets no pointer events that land on it. Must go before the host.
class Inspector {
public:
    static constexpr int kToggleKey = 0x4000003A;  // SDLK_F1
    /// Frames kept for the graph.
    static constexpr size_t kHistory = 240;

    Inspector(platform::Engine& engine, platform::WindowHost& host);
    ~Inspector();
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    bool Visible() const { return visible_; }
    void Visible(bool value) { visible_ = value; }
    /// Shown at the top of the panel until cleared (a reload that failed), empty: none.
    void Message(std::string text) { message_ = std::move(text); }
    /// Draw commands of the last frame it drew (0 while hidden).
    int LastDrawCommands() const { return drawCommands_; }

private:
    bool HandleEvent(const SDL_Event& event);
    void Draw(int width, int height);
    void Record();
    void DrawProfiler();
    void DrawTree();
    void DrawNode(platform::SceneObject& object);
    void DrawSelected();
    void DrawFields(platform::Object& object);

    platform::Engine& engine_;
    platform::WindowHost& host_;
    bool visible_ = false;
    int drawCommands_ = 0;
    std::string message_;
    platform::ObjectId selected_;  // none: nothing selected
    // The pointer as the events told it: the window may not have the focus the library's
    // own polling needs, and a click shorter than a frame must still count.
    float mouseX_ = -1.0f;
    float mouseY_ = -1.0f;
    bool mouseDown_ = false;
    bool clicked_ = false;
    // Per phase: physics, update, late update, render, UI; then the whole frame.
    std::array<std::array<float, kHistory>, 6> history_{};
    size_t next_ = 0;
};

}  // namespace crewrun
