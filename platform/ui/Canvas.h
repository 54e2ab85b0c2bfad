#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

class Camera;
class Transform;

/// Root of a UI hierarchy drawn over the screen. One canvas unit is `ScaleFactor()` screen
/// pixels; the canvas rect covers the whole screen, centred on the canvas object. The
/// component's enabled flag shows or hides everything below it.
///
/// A root canvas (no canvas above it) owns the pose of its own object: in overlay mode the
/// object's world space is screen pixels (origin bottom-left, z 0); in camera mode the canvas
/// sits `planeDistance` in front of `worldCamera`, filling its view. A canvas below another
/// canvas is laid out like any other element and only adds its enabled flag.
class Canvas final : public Component {
    PLATFORM_OBJECT(Canvas, Component)

    /// Where the canvas is drawn: over everything in pixels, or on a plane before a camera.
    enum class RenderMode : int32_t { ScreenSpaceOverlay, ScreenSpaceCamera };
    /// Whether the canvas scales with the screen or keeps a fixed pixels-per-unit.
    enum class ScaleMode : int32_t { ScaleWithScreenSize, ConstantPixelSize };

    /// Overlay draws in screen pixels; camera mode places the canvas in front of worldCamera.
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Camera of a ScreenSpaceCamera canvas; with none the canvas behaves as an overlay.
    Ref<Camera> worldCamera;
    /// Distance in world units from worldCamera to the canvas plane (camera mode).
    float planeDistance = 100.0f;
    /// Draw and hit order between root canvases: higher is drawn later (on top).
    int32_t sortingOrder = 0;
    /// How ScaleFactor() follows the screen size.
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    /// Screen size in pixels the layout was designed for (portrait 1080x1920).
    Vector2 referenceResolution{1080.0f, 1920.0f};
    /// 0 scales with the width ratio, 1 with the height ratio, between: a log-space blend.
    float matchWidthOrHeight = 0.5f;
    /// Pixels per canvas unit in ConstantPixelSize mode.
    float constantScaleFactor = 1.0f;
    /// A root canvas whose rect is the screen's safe area (Screen::SafeArea) instead of the
    /// whole screen, so what is anchored to its edges stays clear of a notch or status bar.
    bool safeArea = false;

    /// Screen pixels per canvas unit for the current screen size (the root canvas's scaler
    /// decides); always finite and > 0.
    float ScaleFactor() const;
    /// Size of the canvas rect in canvas units: the screen size divided by ScaleFactor().
    Vector2 CanvasSize() const;
    /// The canvas rect in the canvas object's local space (canvas units), centred on it;
    /// with `safeArea`, the part of it the safe area covers.
    Rect CanvasRect() const;
    /// True when no ancestor object carries a canvas.
    bool IsRootCanvas() const;
    /// The outermost canvas on this object or above it (this one when it is a root).
    const Canvas& RootCanvas() const;
    /// The camera screen points are converted with: null for overlay canvases or when
    /// worldCamera is none (taken from the root canvas).
    const Camera* EventCamera() const;

    /// Places the object of a root canvas as described above (no-op for nested canvases).
    /// Called by every layout query; exposed for drawing code.
    void SyncTransform() const;
    /// Brings every rect transform below up to date, inactive ones included.
    void SyncLayout() const;

    /// Registration order among canvases, the tie-break for equal sortingOrder.
    uint64_t Serial() const { return serial_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UISystem;
    Vector2 SafeReference() const;
    float OwnScaleFactor() const;

    uint64_t serial_ = 0;
    // The last scale factor worked out and what it was worked out from: layout queries ask
    // for it many times a frame while the screen and the settings stay put.
    struct ScaleMemo {
        int32_t width = -1, height = -1;
        Vector2 reference;
        float match = 0.0f;
        float value = 1.0f;
    };
    mutable ScaleMemo scaleMemo_;
    struct PlaceMemo {
        ObjectId parent;
        uint32_t parentVersion = 0;
        Vector3 position;
        Quaternion rotation;
        float scale = 0.0f;
        Vector3 localPos;
        Quaternion localRot;
        Vector3 localScale;
    };
    mutable PlaceMemo placeMemo_;
    void PlaceWorld(Transform& t, const Vector3& position, const Quaternion& rotation,
                    float scale) const;
};

}  // namespace platform
