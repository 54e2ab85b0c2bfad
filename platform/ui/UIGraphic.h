#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace platform {

class Canvas;
class RectTransform;

/// Something drawn in a canvas: the base of UIImage and TextLabel. Drawn in hierarchy order
/// inside its canvas (parents before children, siblings in order), so later ones are on top;
/// the pointer hits the topmost graphic with raycastTarget whose rect contains it, whatever
/// its alpha.
class UIGraphic : public Component {
    PLATFORM_OBJECT(UIGraphic, Component)

    /// Colour the graphic is drawn with (multiplied by the sprite or glyph colour).
    Color color = Color::White();
    /// Whether the pointer can hit this graphic (and, through it, a button on it or above it).
    bool raycastTarget = true;

    /// Alpha of `color`.
    float Alpha() const { return color.a; }
    /// Replaces the alpha of `color`, keeping r, g, b.
    void Alpha(float value) { color.a = value; }
    /// Multiplier set by a button on its target graphic (pressed, disabled); white otherwise.
    Color Tint() const { return tint_; }
    /// Replaces the multiplier (buttons do this on state changes).
    void Tint(const Color& value) { tint_ = value; }
    /// `color` times Tint(): what drawing uses.
    Color DrawColor() const;

    /// The rect transform on the same object, or null (then nothing is drawn or hit).
    RectTransform* GetRectTransform() const;
    /// The root canvas above this graphic, or null when it sits in no canvas.
    const Canvas* GetCanvas() const;

protected:
    UIGraphic() = default;

private:
    Color tint_ = Color::White();
};

}  // namespace platform
