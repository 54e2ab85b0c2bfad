#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "platform/core/Object.h"
#include "platform/render/FrameStats.h"

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

namespace crewrun {

/// What the inspector shows, whatever host draws it: the object tree of every loaded scene,
/// the selected object's components with their reflected fields (numbers and colours
/// editable), and the frame's time per phase as graphs, draw calls, followers and tinted.
class InspectorPanel {
public:
    /// Frames kept for the graphs.
    static constexpr size_t kHistory = 240;

    /// Takes the last frame's times and counters (every frame, shown or not).
    void Record(const platform::Engine& engine, const platform::FrameStats& stats);
    /// The panel's widgets, between the library's NewFrame and Render.
    void Build(platform::Engine& engine, int width, int height);
    /// Shown at the top until cleared (a reload that failed); empty: none.
    void Message(std::string text) { message_ = std::move(text); }

private:
    void DrawProfiler(platform::Engine& engine);
    void DrawTree(platform::Engine& engine);
    void DrawNode(platform::SceneObject& object);
    void DrawSelected();
    void DrawFields(platform::Object& object);

    std::string message_;
    platform::ObjectId selected_;  // none: nothing selected
    platform::FrameStats stats_;
    // Per phase: physics, update, late update, render, UI; then the whole frame.
    std::array<std::array<float, kHistory>, 6> history_{};
    size_t next_ = 0;
};

}  // namespace crewrun
