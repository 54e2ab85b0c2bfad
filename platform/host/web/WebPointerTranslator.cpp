/*
 * Reduces touch and mouse input to one pointer. SetSizes supplies the scale that ToDrawable uses,
 * and OnTouch and OnMouse each return at most one event per call. They share fingerDown_ and
 * mouseDown_, which are never both true: each side ignores a press while the other holds the
 * pointer.
 */
#include "platform/host/web/WebPointerTranslator.h"

#include <cmath>

namespace platform {

void WebPointerTranslator::SetSizes(double cssWidth, double cssHeight, int drawableWidth,
                                    int drawableHeight) {
    // Falling back to 1 keeps the divisions in ToDrawable defined.
    cssW_ = cssWidth > 0 && std::isfinite(cssWidth) ? cssWidth : 1;
    cssH_ = cssHeight > 0 && std::isfinite(cssHeight) ? cssHeight : 1;
    drawableW_ = drawableWidth > 0 ? drawableWidth : 1;
    drawableH_ = drawableHeight > 0 ? drawableHeight : 1;
}

// With a 400 x 800 CSS canvas drawn at 800 x 1600, (100, 200) becomes (200, 1200): y is 1600 - 200
// * 2.
Vector2 WebPointerTranslator::ToDrawable(float x, float y) const {
    const double sx = double(drawableW_) / cssW_;
    const double sy = double(drawableH_) / cssH_;
    return {static_cast<float>(x * sx), static_cast<float>(double(drawableH_) - y * sy)};
}

HostEvent WebPointerTranslator::Pointer(PointerAction action, Vector2 position) {
    HostEvent e;
    e.kind = HostEvent::Kind::Pointer;
    e.pointer.action = action;
    e.pointer.position = position;
    return e;
}

HostEvent WebPointerTranslator::OnTouch(TouchPhase phase, std::span<const Touch> touches) {
    for (const Touch& t : touches) {
        if (!t.changed || !std::isfinite(t.x) || !std::isfinite(t.y)) continue;
        const Vector2 p = ToDrawable(t.x, t.y);
        if (phase == TouchPhase::Start) {
            if (fingerDown_ || mouseDown_) continue;  // only the first finger steers
            fingerDown_ = true;
            finger_ = t.id;
            return Pointer(PointerAction::Down, p);
        }
        // The id, not the place in the list, picks the steering finger, so others may move or lift
        // without effect.
        if (!fingerDown_ || t.id != finger_) continue;
        if (phase == TouchPhase::Move) return Pointer(PointerAction::Move, p);
        // A cancelled touch (the browser took the gesture) still releases the pointer.
        fingerDown_ = false;
        return Pointer(PointerAction::Up, p);
    }
    return {};
}

HostEvent WebPointerTranslator::OnMouse(MousePhase phase, int button, float x, float y) {
    if (fingerDown_ || !std::isfinite(x) || !std::isfinite(y)) return {};
    const Vector2 p = ToDrawable(x, y);
    switch (phase) {
        case MousePhase::Down:
            if (button != 0 || mouseDown_) return {};
            mouseDown_ = true;
            return Pointer(PointerAction::Down, p);
        case MousePhase::Up:
            // A release whose press was not taken here, such as one begun during a touch, gives no
            // event.
            if (button != 0 || !mouseDown_) return {};
            mouseDown_ = false;
            return Pointer(PointerAction::Up, p);
        case MousePhase::Move:
            return Pointer(PointerAction::Move, p);
    }
    return {};
}

}  // namespace platform
