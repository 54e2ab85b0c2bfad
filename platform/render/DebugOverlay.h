#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/EngineSystem.h"

namespace platform {

/// Debug drawing over the scene, for volumes nothing else shows (trigger boxes, spawn
/// areas). Off by default; while off nothing is recorded, so submitting costs a system lookup and a
/// flag test. Shapes are submitted every frame (from OnLateUpdate) and drawn at the end of that
/// frame after the scene's transparent objects, blended with their colour's alpha.
class DebugOverlay final : public EngineSystem {
public:
    /// A solid box: `size` across, centred at `center` in the frame of `localToWorld`.
    struct Box {
        Matrix4x4 localToWorld;
        Vector3 center;
        Vector3 size;
        Color color;
    };

    /// A straight line in world space.
    struct Line {
        Vector3 from;
        Vector3 to;
        Color color;
    };

    /// Switches the overlay of the running engine on or off.
    static void Enabled(bool on);
    static bool Enabled();
    /// Records a box for this frame; ignored while the overlay is off.
    static void SolidBox(const Matrix4x4& localToWorld, const Vector3& center, const Vector3& size,
                         const Color& color);
    /// Records a line for this frame, in world space; ignored while the overlay is off.
    static void DrawLine(const Vector3& from, const Vector3& to, const Color& color);
    /// The twelve edges of a world-aligned box `size` across around `center`, as lines.
    static void WireBox(const Vector3& center, const Vector3& size, const Color& color);
    /// The boxes of the current frame (empty while off, and when no engine runs).
    static const std::vector<Box>& Boxes();
    /// The lines of the current frame (empty while off, and when no engine runs).
    static const std::vector<Line>& Lines();

    /// The object the overlay treats as selected (shapes drawn "when selected" only show for
    /// it); none by default.
    static void Select(SceneObject* object);
    static bool IsSelected(const SceneObject& object);

    /// Starts each frame with no shapes.
    void BeginFrame() override {
        boxes_.clear();
        lines_.clear();
    }

private:
    static DebugOverlay* Current();
    static const DebugOverlay* Existing();

    bool enabled_ = false;
    std::vector<Box> boxes_;
    std::vector<Line> lines_;
    Ref<SceneObject> selected_;
};

}  // namespace platform
