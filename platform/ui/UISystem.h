#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/runtime/EngineSystem.h"

namespace platform {

class Canvas;
class SceneObject;
class UIButton;
class UIGraphic;

/// One graphic to draw and the root canvas it belongs to.
struct UIDrawItem {
    /// The image or label.
    UIGraphic* graphic = nullptr;
    /// Its root canvas (render mode, camera, sorting).
    const Canvas* canvas = nullptr;
};

/// Lays out the canvases and routes the primary pointer to buttons.
///
/// Draw order (and, reversed, hit order): root canvases by sortingOrder, ties in the order
/// they were first enabled; inside a canvas, hierarchy order (parent, then children in
/// order). Each frame, after the input state is taken, a press goes to the button of the
/// topmost raycast target under the pointer and a release over the same button queues its
/// click, which runs in this system's Update (after the components' OnUpdate).
class UISystem final : public EngineSystem {
public:
    static constexpr SystemPhase kPhase = SystemPhase::UI;
    /// The system of the running engine (created on first use).
    static UISystem& Get();

    /// Routes this frame's pointer press and release (input is taken before this runs).
    void BeginFrame() override;
    /// Runs the click queued by this frame's release.
    void Update() override;
    /// Lays out every canvas for drawing.
    void LateUpdate() override;
    /// Drops the press and canvas bookkeeping before the scenes go.
    void Shutdown() override;

    /// Whether the pointer was over a raycast target when this frame's input was routed.
    bool PointerOverUI() const { return pointerOverUI_; }
    /// Whether the current press (held, or released this frame) was taken by a button, so
    /// game code should ignore it.
    bool IsPointerConsumed() const;
    /// The button holding the current press, or null.
    UIButton* PressTarget() const;

    /// The topmost raycast-target graphic whose rect contains `screenPoint` (pixels), or null.
    UIGraphic* RaycastTop(Vector2 screenPoint);
    /// The button a hit on `graphic` goes to: on its object or the nearest ancestor, active
    /// and enabled, not beyond its root canvas. Null when there is none.
    static UIButton* ButtonFor(const UIGraphic& graphic);

    /// Replaces `out` with the root canvases that are on, in draw order.
    void CollectCanvases(std::vector<const Canvas*>& out) const;
    /// Replaces `out` with every graphic to draw this frame, in draw order (first drawn
    /// first): active and enabled, in an enabled canvas. Reuses `out`'s storage.
    void CollectDrawList(std::vector<UIDrawItem>& out) const;

private:
    friend class Canvas;
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void Press(Vector2 position);
    void Release(Vector2 position);
    void CancelPressIfLost();
    /// The graphics that can be hit, in draw order (no layout pass).
    void CollectTargets(std::vector<UIDrawItem>& out) const;
    static UIGraphic* TopOf(const std::vector<UIDrawItem>& items, Vector2 screenPoint);

    std::vector<Canvas*> canvases_;  // on, any order
    mutable std::vector<const Canvas*> sorted_;
    std::vector<UIDrawItem> targets_;  // only during BeginFrame
    uint64_t nextSerial_ = 1;
    Ref<UIButton> pressTarget_;
    Ref<UIButton> pendingClick_;
    bool pointerOverUI_ = false;
    bool releasedConsumed_ = false;
};

}  // namespace platform
