/*
 * Turns the screen size and the scaler settings into a scale factor, a rect in canvas units and a
 * world pose for the outermost canvas's object, then lays out the tree below it. SyncLayout places
 * that object first and then hands the rect down through RectTransform::SyncTree. Nested canvases
 * take their scale and camera from the outermost one and leave their own pose alone. Two mutable
 * memos, for the scale and for the local pose under a parent, keep repeated const queries cheap.
 * OnCreate repairs bad field values once; the queries guard again because the fields are public
 * and can change later.
 */
#include "platform/ui/Canvas.h"

#include <cmath>
#include <string>

#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/math/MathFunctions.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

#include "platform/render/Camera.h"

namespace platform {

namespace {

constexpr Vector2 kDefaultReference{1080.0f, 1920.0f};

// NaN and infinity fail along with zero and negatives, so a value that passes can be a divisor or
// go into a logarithm.
bool PositiveFinite(float v) {
    return std::isfinite(v) && v > 0.0f;
}

// The math types compare with a tolerance; a memo must match bit for bit.
bool Exactly(const Vector3& a, const Vector3& b) {
    // NaN never equals itself, so a pose holding one misses the memo and is worked out again.
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool Exactly(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace

// Writes a world pose onto a transform, touching it only when something changed so its
// version (and every child's) stays put while the layout is still. The local pose under a
// parent is kept from the last call while the parent and the wanted pose are unchanged.
void Canvas::PlaceWorld(Transform& t, const Vector3& position, const Quaternion& rotation,
                        float scale) const {
    // Without a parent, local and world pose are the same and these values go through unchanged.
    Vector3 localPos = position;
    Quaternion localRot = rotation;
    Vector3 localScale(scale, scale, scale);
    if (const Transform* p = t.Parent()) {
        PlaceMemo& m = placeMemo_;
        // The id catches a re-parent, the version a parent that moved, and the rest a new wanted
        // pose.
        if (m.parent == p->Id() && m.parentVersion == p->Version() &&
            Exactly(m.position, position) && Exactly(m.rotation, rotation) && m.scale == scale) {
            localPos = m.localPos;
            localRot = m.localRot;
            localScale = m.localScale;
        } else {
            localPos = p->InverseTransformPoint(position);
            // World rotation is parent times local, so the parent's inverse goes on the left; the
            // order matters.
            localRot = Quaternion::Inverse(p->Rotation()) * rotation;
            const Vector3 ps = p->LossyScale();
            // Divides out the parent's scale: a wanted 0.5 under a parent scaled by 2 becomes
            // 0.25. An axis the parent flattens to zero cannot be undone, so it takes the wanted
            // scale instead of an infinity.
            localScale = {ps.x != 0.0f ? scale / ps.x : scale, ps.y != 0.0f ? scale / ps.y : scale,
                          ps.z != 0.0f ? scale / ps.z : scale};
            // Read after the parent was brought up to date: a later change bumps it.
            m = {p->Id(), p->Version(), position, rotation, scale, localPos, localRot, localScale};
        }
    }
    // These comparisons are the tolerant ones, so a difference within tolerance is not written and
    // does not bump the version.
    if (!(t.LocalPosition() == localPos) || !(t.LocalRotation() == localRot)) {
        t.SetLocalPositionAndRotation(localPos, localRot);
    }
    if (!(t.LocalScale() == localScale)) t.LocalScale(localScale);
}

Vector2 Canvas::SafeReference() const {
    if (PositiveFinite(referenceResolution.x) && PositiveFinite(referenceResolution.y)) {
        return referenceResolution;
    }
    // Both axes are replaced together, even if one was good, so the aspect ratio is not mixed from
    // two sources.
    return kDefaultReference;
}

float Canvas::ScaleFactor() const {
    // A nested canvas's own scaler settings have no effect here.
    return RootCanvas().OwnScaleFactor();
}

float Canvas::OwnScaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize) {
        return PositiveFinite(constantScaleFactor) ? constantScaleFactor : 1.0f;
    }
    // A minimised window reports no size; keep the last sensible layout rather than zero.
    const Engine& engine = Engine::Current();
    // Counting anything below 1 as one pixel keeps the logarithms below finite and the result
    // above zero.
    const int32_t width = Math::Max(engine.ScreenWidth(), 1);
    const int32_t height = Math::Max(engine.ScreenHeight(), 1);
    const Vector2 ref = SafeReference();
    const float match =
        std::isfinite(matchWidthOrHeight) ? Math::Clamp01(matchWidthOrHeight) : 0.5f;
    // The key holds the cleaned-up inputs, not the raw fields. The initial width of -1 cannot
    // match a width of at least 1, so the first call computes.
    ScaleMemo& m = scaleMemo_;
    if (m.width == width && m.height == height && m.reference.x == ref.x &&
        m.reference.y == ref.y && m.match == match)
        return m.value;
    // Blending in log space keeps 2x wider and 2x taller symmetric.
    const float logW = std::log2(static_cast<float>(width) / ref.x);
    // With a 1080x1920 reference, a 2160x960 screen and match 0.5, the logs are 1 and -1 and the
    // factor is 1; averaging the plain ratios 2 and 0.5 would give 1.25.
    const float logH = std::log2(static_cast<float>(height) / ref.y);
    m = {width, height, ref, match, std::exp2(logW + (logH - logW) * match)};
    return m.value;
}

Vector2 Canvas::CanvasSize() const {
    const Engine& engine = Engine::Current();
    const float s = ScaleFactor();
    // Uses the same one-pixel minimum as the scale factor, so the size stays above zero. A
    // 1080x1920 screen at factor 2 is 540x960 units.
    return {static_cast<float>(Math::Max(engine.ScreenWidth(), 1)) / s,
            static_cast<float>(Math::Max(engine.ScreenHeight(), 1)) / s};
}

Rect Canvas::CanvasRect() const {
    const Vector2 size = CanvasSize();
    const Rect whole(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y);
    if (!safeArea) return whole;
    // Screen pixels from the bottom-left corner to canvas units from the centre.
    const Engine& engine = Engine::Current();
    const Rect safe = Screen::SafeArea();
    const float s = ScaleFactor();
    const float w = static_cast<float>(Math::Max(engine.ScreenWidth(), 1));
    const float h = static_cast<float>(Math::Max(engine.ScreenHeight(), 1));
    // On a 1000x2000 screen at factor 2, a safe area at (0, 100) sized 1000x1800 becomes (-250,
    // -450) sized 500x900. The rect is then no longer centred on the object if the insets differ.
    return {(safe.x - w * 0.5f) / s, (safe.y - h * 0.5f) / s, safe.width / s, safe.height / s};
}

bool Canvas::IsRootCanvas() const {
    // Starts at the parent, so the canvas on this object does not count against itself.
    for (const SceneObject* o = Owner().Parent(); o; o = o->Parent()) {
        if (o->GetComponent<Canvas>()) return false;
    }
    return true;
}

const Canvas& Canvas::RootCanvas() const {
    const Canvas* root = this;
    for (const SceneObject* o = Owner().Parent(); o; o = o->Parent()) {
        // The walk goes on after a hit, so the last one found is the outermost.
        if (const Canvas* c = o->GetComponent<Canvas>()) root = c;
    }
    return *root;
}

namespace {

// Pose of a canvas plane `distance` in front of `cam` and the world size of one screen pixel
// on it. False when the camera cannot hold a canvas (zero size, bad angle).
bool CanvasPose(const Camera& cam, float distance, Vector3& position, Quaternion& rotation,
                float& worldPerPixel) {
    const float height = static_cast<float>(cam.PixelHeight());
    // The same field of view the camera projects with, bad values included.
    const float fov =
        std::isfinite(cam.fieldOfView) ? Math::Clamp(cam.fieldOfView, 1.0f, 179.0f) : 60.0f;
    const float halfFov = fov * 0.5f * Math::kDeg2Rad;
    // Written as negated comparisons so that a NaN distance is refused too.
    if (!(height > 0.0f) || !(distance > 0.0f)) return false;
    const Transform& t = cam.GetTransform();
    // The outputs may already be written when the last check fails, so callers must ignore them on
    // false.
    rotation = t.Rotation();
    position = t.Position() + t.Forward() * distance;
    // The view is 2 * distance * tan(fov / 2) high at that distance. With 90 degrees, distance 100
    // and 1000 pixels, one pixel is 0.2 world units.
    worldPerPixel = 2.0f * distance * std::tan(halfFov) / height;
    return std::isfinite(worldPerPixel) && worldPerPixel > 0.0f;
}

}  // namespace

const Camera* Canvas::EventCamera() const {
    const Canvas& root = RootCanvas();
    // Mode and camera are both read from the root, so those set on a nested canvas are ignored.
    if (root.renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
    return root.worldCamera.Get();
}

void Canvas::SyncTransform() const {
    if (!IsRootCanvas()) return;
    Transform& t = GetTransform();
    const float scale = OwnScaleFactor();
    if (const Camera* cam = EventCamera()) {
        Vector3 position;
        Quaternion rotation;
        float worldPerPixel = 0.0f;
        if (CanvasPose(*cam, planeDistance, position, rotation, worldPerPixel)) {
            // Pixels per unit times world size per pixel gives world size per canvas unit: 2 * 0.2
            // = 0.4.
            PlaceWorld(t, position, rotation, scale * worldPerPixel);
            return;
        }
    }
    // Reached in overlay mode, with no camera, and also when the camera refuses the pose. World
    // units are then screen pixels, with the canvas at the middle of the screen.
    const Engine& engine = Engine::Current();
    const Vector3 centre(static_cast<float>(engine.ScreenWidth()) * 0.5f,
                         static_cast<float>(engine.ScreenHeight()) * 0.5f, 0.0f);
    PlaceWorld(t, centre, Quaternion::Identity(), scale);
}

void Canvas::SyncLayout() const {
    SyncTransform();
    Rect rect = CanvasRect();
    // A nested canvas passes down the rect of its own element; without a rect transform its
    // children get an empty parent rect.
    if (!IsRootCanvas()) {
        const RectTransform* own = GetComponent<RectTransform>();
        rect = own ? own->LocalRect() : Rect();
    }
    for (size_t i = 0; i < Owner().ChildCount(); ++i)
        RectTransform::SyncTree(Owner().Child(i), rect);
}

void Canvas::OnCreate() {
    const std::string where = "Canvas on '" + Owner().Name() + "': ";
    if (!PositiveFinite(referenceResolution.x) || !PositiveFinite(referenceResolution.y)) {
        Console::Error(where + "referenceResolution (" + std::to_string(referenceResolution.x) +
                       ", " + std::to_string(referenceResolution.y) +
                       ") must be positive; using 1080x1920");
        referenceResolution = kDefaultReference;
    }
    // The negated range test lets NaN in: 1.7 is clamped to 1, while NaN or infinity becomes 0.5.
    if (!(matchWidthOrHeight >= 0.0f && matchWidthOrHeight <= 1.0f)) {
        Console::Error(where + "matchWidthOrHeight " + std::to_string(matchWidthOrHeight) +
                       " is outside 0..1; clamped");
        matchWidthOrHeight =
            std::isfinite(matchWidthOrHeight) ? Math::Clamp01(matchWidthOrHeight) : 0.5f;
    }
    if (!PositiveFinite(constantScaleFactor)) {
        Console::Error(where + "constantScaleFactor must be positive; using 1");
        constantScaleFactor = 1.0f;
    }
    if (!PositiveFinite(planeDistance)) {
        Console::Error(where + "planeDistance must be positive; using 100");
        planeDistance = 100.0f;
    }
}

void Canvas::OnEnable() {
    UISystem::Get().Register(*this);
}

void Canvas::OnDisable() {
    // The lookup can give null, and then there is nothing to unregister from.
    if (UISystem* ui = Engine::Current().FindSystem<UISystem>()) ui->Unregister(*this);
}

void Canvas::Reflect(Reflector<Canvas>& r) {
    r.Field("renderMode", &Canvas::renderMode,
            "overlay draws in screen pixels; camera mode places the canvas in front of worldCamera",
            "px");
    r.Field("worldCamera", &Canvas::worldCamera,
            "camera of a ScreenSpaceCamera canvas; with none the canvas behaves as an overlay");
    r.Field("planeDistance", &Canvas::planeDistance,
            "distance in world units from worldCamera to the canvas plane (camera mode)",
            "world units")
        .Field("sortingOrder", &Canvas::sortingOrder,
               "draw and hit order between root canvases: higher is drawn later (on top)")
        .Field("scaleMode", &Canvas::scaleMode, "how ScaleFactor() follows the screen size")
        .Field("referenceResolution", &Canvas::referenceResolution,
               "screen size in pixels the layout was designed for (portrait 1080x1920)", "px")
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight,
               "0 scales with the width ratio, 1 with the height ratio, between: a log-space blend")
        .Field("constantScaleFactor", &Canvas::constantScaleFactor,
               "pixels per canvas unit in ConstantPixelSize mode", "px")
        .Field("safeArea", &Canvas::safeArea,
               "lay the canvas out in the screen's safe area, clear of a notch or status bar");
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::Canvas)
PLATFORM_REGISTER_ENUM(platform::Canvas::RenderMode,
                       {"ScreenSpaceOverlay", platform::Canvas::RenderMode::ScreenSpaceOverlay},
                       {"ScreenSpaceCamera", platform::Canvas::RenderMode::ScreenSpaceCamera})
PLATFORM_REGISTER_ENUM(platform::Canvas::ScaleMode,
                       {"ScaleWithScreenSize", platform::Canvas::ScaleMode::ScaleWithScreenSize},
                       {"ConstantPixelSize", platform::Canvas::ScaleMode::ConstantPixelSize})
