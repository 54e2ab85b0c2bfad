#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

class Camera;
class Canvas;

/// Layout of a UI element inside its parent's rect, in canvas units. Lives next to the
/// object's Transform and keeps its x,y local position equal to the pivot's place in the
/// parent (relative to the parent's pivot), so code that moves the Transform (tweens,
/// re-parenting) moves the element: such moves are folded into anchoredPosition at the next
/// layout query. Rotation and scale stay the Transform's.
///
/// On a root canvas's object the rect is the canvas rect and the canvas places the object.
/// Under an object without a rect transform the parent rect is empty (a point at its origin).
class RectTransform final : public Component {
    PLATFORM_OBJECT(RectTransform, Component)

    /// Lower-left anchor as fractions of the parent rect (0..1 per axis).
    Vector2 anchorMin{0.5f, 0.5f};
    /// Upper-right anchor as fractions of the parent rect (0..1 per axis).
    Vector2 anchorMax{0.5f, 0.5f};
    /// Point of the own rect (fractions of its size) that anchoredPosition places.
    Vector2 pivot{0.5f, 0.5f};
    /// Pivot position relative to the anchor point (anchors blended by pivot), canvas units.
    /// Prefer AnchoredPosition(), which folds Transform moves in first.
    Vector2 anchoredPosition{0.0f, 0.0f};
    /// Rect size minus the distance between the anchors, canvas units.
    Vector2 sizeDelta{100.0f, 100.0f};

    /// anchoredPosition after folding in Transform moves made since the last layout.
    Vector2 AnchoredPosition() const;
    /// Sets anchoredPosition and moves the Transform to match at once.
    void AnchoredPosition(Vector2 value);
    /// Sets sizeDelta so the rect gets `size` with the current anchors (canvas units).
    void SetSize(Vector2 size);
    /// Rect in the object's local space (canvas units), the pivot at the origin.
    Rect LocalRect() const;
    /// Width and height of LocalRect().
    Vector2 Size() const { return LocalRect().size(); }
    /// Corners of LocalRect() in world space: bottom-left, top-left, top-right, bottom-right.
    void WorldCorners(std::array<Vector3, 4>& out) const;
    /// The corners in screen pixels (origin bottom-left), same order: what drawing uses.
    void ScreenCorners(std::array<Vector2, 4>& out) const;
    /// Bounding box of WorldCorners() in x,y (screen pixels for overlay canvases).
    Rect WorldRect() const;
    /// Bounding box of ScreenCorners() in screen pixels.
    Rect ScreenRect() const;
    /// The root canvas above (or on) this object, or null when there is none.
    const Canvas* GetCanvas() const;

    /// Converts a screen point (pixels, origin bottom-left) to a point in `rect`'s local
    /// space (canvas units, pivot at the origin) on the element's plane. `cam` is null for
    /// overlay canvases and the canvas camera otherwise. False when the point's ray misses
    /// the plane (edge-on or behind the camera); `localPoint` is then left unchanged.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* cam, Vector2& localPoint);
    /// As above, giving the world point on the element's plane.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* cam, Vector3& worldPoint);
    /// True when the screen point falls inside `rect` (min edges inclusive, max exclusive).
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const Camera* cam = nullptr);

    /// Brings this element's Transform and cached parent rect up to date (its ancestors
    /// first). Every query above calls it; exposed for drawing code.
    void Sync() const;

protected:
    /// Reports and resets values that are not finite.
    void OnCreate() override;
    void OnEnable() override;

private:
    friend class Canvas;

    // Lays out this element against an already synced parent rect.
    void SyncWith(const Rect& parentRect) const;
    // This element and everything below it, inactive objects included.
    static void SyncTree(const SceneObject& object, const Rect& parentRect);
    Rect ComputeLocalRect() const;
    Canvas* OwnRootCanvas() const;

    mutable Rect parentRect_;
    mutable Vector2 lastWritten_;
    mutable bool written_ = false;
};

}  // namespace platform
