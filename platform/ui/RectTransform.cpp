/*
 * Works out where an element sits in its parent's rect, writes that to its Transform, and answers
 * corner, bounds and hit queries from the result. Sync pulls the parent rect by climbing through
 * the parents, while SyncTree pushes a known rect down a subtree; both end in SyncWith for
 * ordinary elements. SyncWith stores the parent rect that ComputeLocalRect reads, so a sync must
 * come first. It also remembers the position it wrote, and takes any later difference as an
 * outside move to fold into anchoredPosition.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <string>

#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

}  // namespace

// Null for a nested canvas as well as for none, so a nested canvas's object is laid out like any
// other element.
Canvas* RectTransform::OwnRootCanvas() const {
    Canvas* c = GetComponent<Canvas>();
    return c && c->IsRootCanvas() ? c : nullptr;
}

void RectTransform::Sync() const {
    if (const Canvas* c = OwnRootCanvas()) {
        c->SyncTransform();
        // Here the field holds this element's own rect rather than a parent's; ComputeLocalRect
        // returns it as it is.
        parentRect_ = c->CanvasRect();
        // The canvas placed the object, so its position must not later be read as a move of the
        // element.
        written_ = false;
        return;
    }
    Rect parent;
    if (const SceneObject* p = Owner().Parent()) {
        if (const RectTransform* prt = p->GetComponent<RectTransform>()) {
            // LocalRect syncs the parent first, so this recursion climbs until a parent has no
            // rect transform or is the root canvas.
            parent = prt->LocalRect();
        } else if (const Canvas* pc = p->GetComponent<Canvas>(); pc && pc->IsRootCanvas()) {
            // A root canvas without a rect transform beside it still supplies its rect, and has to
            // be placed here.
            pc->SyncTransform();
            parent = pc->CanvasRect();
        }
    }
    SyncWith(parent);
}

void RectTransform::SyncWith(const Rect& parentRect) const {
    parentRect_ = parentRect;
    Transform& t = GetTransform();
    const Vector3 local = t.LocalPosition();
    Vector2 anchored = anchoredPosition;
    // Anything that moved the Transform since the last layout (a tween, a re-parent) counts
    // as moving the element.
    if (written_ && (local.x != lastWritten_.x || local.y != lastWritten_.y)) {
        // If the last layout wrote x 10 and a tween moved it to 25, anchoredPosition.x grows by
        // 15, and the target below lands on 25 instead of undoing the tween. Before the first
        // layout nothing is folded in, so the Transform's starting x,y is overwritten.
        anchored = anchored + Vector2(local.x - lastWritten_.x, local.y - lastWritten_.y);
        const_cast<RectTransform*>(this)->anchoredPosition = anchored;
    }
    const Vector2 aMin = parentRect.position() + Mul(anchorMin, parentRect.size());
    const Vector2 aMax = parentRect.position() + Mul(anchorMax, parentRect.size());
    // For a parent rect from (-100, -50) to (100, 50), anchors (0, 0) and (0.5, 1), a centred
    // pivot and an offset of (10, 0), the anchor point is (-50, 0) and the target (-40, 0).
    const Vector2 target = aMin + Mul(aMax - aMin, pivot) + anchored;
    // Skipping equal writes leaves a still element's Transform untouched; z stays whatever the
    // Transform had.
    if (local.x != target.x || local.y != target.y) {
        t.LocalPosition({target.x, target.y, local.z});
    }
    lastWritten_ = target;
    written_ = true;
}

Rect RectTransform::ComputeLocalRect() const {
    if (OwnRootCanvas()) return parentRect_;
    // Does no sync itself. Anchors 0 to 1 in a parent 200 wide with sizeDelta -20 give a width of
    // 180, starting at x -90 for a centred pivot.
    const Vector2 size = Mul(anchorMax - anchorMin, parentRect_.size()) + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::SyncTree(const SceneObject& object, const Rect& parentRect) {
    // An object without a rect transform passes this empty rect on, not the one it was given,
    // which matches what Sync does when climbing.
    Rect inner;
    if (const RectTransform* rt = object.GetComponent<RectTransform>()) {
        rt->SyncWith(parentRect);
        inner = rt->ComputeLocalRect();
    }
    for (size_t i = 0; i < object.ChildCount(); ++i)
        SyncTree(object.Child(i), inner);
}

Vector2 RectTransform::AnchoredPosition() const {
    Sync();
    return anchoredPosition;
}

void RectTransform::AnchoredPosition(Vector2 value) {
    // Folds any pending Transform move into the old value first; otherwise the second Sync would
    // add it to the new one.
    Sync();
    anchoredPosition = value;
    Sync();
}

void RectTransform::SetSize(Vector2 size) {
    Sync();
    // The position does not depend on sizeDelta, so no second sync is needed. A width of 150 with
    // anchors 0 to 1 in a parent 200 wide stores -50.
    sizeDelta = size - Mul(anchorMax - anchorMin, parentRect_.size());
}

Rect RectTransform::LocalRect() const {
    Sync();
    return ComputeLocalRect();
}

void RectTransform::WorldCorners(std::array<Vector3, 4>& out) const {
    // Must come before the matrix is read, because the sync inside may move this Transform or its
    // ancestors.
    const Rect r = LocalRect();
    const Matrix4x4 m = GetTransform().LocalToWorld();
    out[0] = m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0.0f});
    out[1] = m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0.0f});
    out[2] = m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0.0f});
    out[3] = m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0.0f});
}

void RectTransform::ScreenCorners(std::array<Vector2, 4>& out) const {
    std::array<Vector3, 4> world;
    WorldCorners(world);
    const Canvas* canvas = GetCanvas();
    const Camera* cam = canvas ? canvas->EventCamera() : nullptr;
    for (size_t i = 0; i < 4; ++i) {
        // Without a camera, world x,y already are screen pixels.
        const Vector3 s = cam ? cam->WorldToScreenPoint(world[i]) : world[i];
        out[i] = Vector2(s.x, s.y);
    }
}

namespace {

template <class P>
Rect Bounding(const std::array<P, 4>& corners) {
    // Starting from a real corner avoids sentinel values. The box is axis-aligned, so a 100x100
    // element turned by 45 degrees gives about 141x141.
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const P& c : corners) {
        x0 = Math::Min(x0, c.x);
        x1 = Math::Max(x1, c.x);
        y0 = Math::Min(y0, c.y);
        y1 = Math::Max(y1, c.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

}  // namespace

Rect RectTransform::WorldRect() const {
    std::array<Vector3, 4> corners;
    WorldCorners(corners);
    return Bounding(corners);
}

Rect RectTransform::ScreenRect() const {
    std::array<Vector2, 4> corners;
    ScreenCorners(corners);
    return Bounding(corners);
}

const Canvas* RectTransform::GetCanvas() const {
    const Canvas* c = Owner().GetComponentInParent<Canvas>(true);
    // The canvas found may be nested, so the climb continues to the outermost one.
    return c ? &c->RootCanvas() : nullptr;
}

bool RectTransform::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                       Vector2 screenPoint, const Camera* cam,
                                                       Vector3& worldPoint) {
    if (!Finite(screenPoint)) return false;
    rect.Sync();
    const Transform& t = rect.GetTransform();
    // Without a camera, the ray starts at the pixel itself on z 0 and runs straight along the
    // forward axis.
    Vector3 origin(screenPoint.x, screenPoint.y, 0.0f);
    Vector3 direction = Vector3::Forward();
    if (cam) {
        const Ray ray = cam->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f));
        origin = ray.origin;
        direction = ray.direction;
        if (!(direction.SqrMagnitude() > 0.0f)) return false;
    }
    const Vector3 normal = t.Forward();
    const float denom = Vector3::Dot(direction, normal);
    // The ray runs almost parallel to the plane, and the division below would blow up.
    if (std::fabs(denom) < 1e-6f) return false;
    // Distance along the ray, in multiples of direction, to the plane through the element's pivot.
    const float along = Vector3::Dot(t.Position() - origin, normal) / denom;
    // An overlay is flat on the screen, so either side of z 0 is fine; a camera sees forward.
    if (cam && along < 0.0f) return false;
    worldPoint = origin + direction * along;
    return true;
}

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                       Vector2 screenPoint, const Camera* cam,
                                                       Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, world)) return false;
    const Transform& t = rect.GetTransform();
    // An element scaled to nothing (a hidden dot) has no plane to land on.
    constexpr float kTiny = 1e-12f;
    // The lengths are squared, so the limit stands for a scale of about 1e-6. The forward axis
    // counts too, since the inverse transform needs all three.
    if (t.TransformVector(Vector3::Right()).SqrMagnitude() < kTiny ||
        t.TransformVector(Vector3::Up()).SqrMagnitude() < kTiny ||
        t.TransformVector(Vector3::Forward()).SqrMagnitude() < kTiny) {
        return false;
    }
    const Vector3 local = t.InverseTransformPoint(world);
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransform::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                 const Camera* cam) {
    Vector2 local;
    // A point that cannot be converted counts as outside.
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local)) return false;
    // The conversion has just synced the element.
    return rect.ComputeLocalRect().Contains(local);
}

void RectTransform::OnCreate() {
    const std::string where = "RectTransform on '" + Owner().Name() + "': ";
    auto check = [&](const char* name, Vector2& v, Vector2 fallback) {
        // One bad component resets the whole pair: (NaN, 0) for anchorMin becomes (0.5, 0.5).
        if (Finite(v)) return;
        Console::Error(where + name + " is not a finite pair of numbers; reset");
        v = fallback;
    };
    // The fallbacks repeat the member defaults in the class; change both together.
    check("anchorMin", anchorMin, {0.5f, 0.5f});
    check("anchorMax", anchorMax, {0.5f, 0.5f});
    check("pivot", pivot, {0.5f, 0.5f});
    check("anchoredPosition", anchoredPosition, {0.0f, 0.0f});
    check("sizeDelta", sizeDelta, {100.0f, 100.0f});
}

void RectTransform::OnEnable() {
    // Elements of a fresh template are read by code in the frame they appear, often before
    // their own parts are active: lay out the whole subtree now.
    Sync();
    // Sync has covered the ancestors and this element, so only the children remain to be laid out.
    const Rect inner = ComputeLocalRect();
    for (size_t i = 0; i < Owner().ChildCount(); ++i)
        SyncTree(Owner().Child(i), inner);
}

void RectTransform::Reflect(Reflector<RectTransform>& r) {
    // Only the layout inputs are listed; the cached parent rect and last written position are
    // rebuilt by syncing.
    r.Field("anchorMin", &RectTransform::anchorMin,
            "lower-left anchor as fractions of the parent rect (0..1 per axis)")
        .Field("anchorMax", &RectTransform::anchorMax,
               "upper-right anchor as fractions of the parent rect (0..1 per axis)")
        .Field("pivot", &RectTransform::pivot,
               "point of the own rect (fractions of its size) that anchoredPosition places")
        .Field(
            "anchoredPosition", &RectTransform::anchoredPosition,
            "pivot position relative to the anchor point (anchors blended by pivot), canvas units",
            "canvas units")
        .Field("sizeDelta", &RectTransform::sizeDelta,
               "rect size minus the distance between the anchors, canvas units", "canvas units");
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::RectTransform)
