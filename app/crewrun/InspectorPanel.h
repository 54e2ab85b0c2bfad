#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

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
    /// Selects the object whose components are shown (a click in the tree does the same).
    void Select(platform::ObjectId object) { selected_ = object; }
    /// Where the last Build drew the editor of the selected object's field `name` (first
    /// component that has it): left, top, right, bottom in the library's pixels.
    std::optional<std::array<float, 4>> FieldRect(std::string_view name) const;

private:
    void DrawProfiler(platform::Engine& engine);
    void DrawTree(platform::Engine& engine);
    void DrawNode(platform::SceneObject& object);
    void DrawSelected();
    void DrawFields(platform::Object& object);

    std::string message_;
    std::map<std::string, std::array<float, 4>, std::less<>> fieldRects_;
    platform::ObjectId selected_;  // none: nothing selected
    platform::FrameStats stats_;
    // Per phase: physics, update, late update, render, UI; then the whole frame.
    std::array<std::array<float, kHistory>, 6> history_{};
    size_t next_ = 0;
};

}  // namespace crewrun
