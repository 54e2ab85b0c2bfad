#pragma once

#include <cstdint>
#include <span>

#include "platform/host/HostEvent.h"

namespace platform {

/// Turns the page's touch and mouse events into the engine's primary pointer. Positions
/// arrive in CSS pixels from the canvas's top-left; the engine counts drawable pixels from
/// the bottom-left. The first finger down steers until it lifts; the mouse (left button
/// only) counts while no finger is down.
class WebPointerTranslator {
public:
    enum class TouchPhase : int32_t { Start, Move, End, Cancel };
    enum class MousePhase : int32_t { Down, Move, Up };
    /// One touch point of an event, as the browser lists it.
    struct Touch {
        int64_t id = 0;
        /// Whether this event is about this touch (the browser's changedTouches).
        bool changed = false;
        float x = 0;
        float y = 0;
    };

    /// The canvas's size in CSS pixels and its drawable size in pixels.
    void SetSizes(double cssWidth, double cssHeight, int drawableWidth, int drawableHeight);
    /// A touch event: None, or the pointer's Down, Move or Up.
    HostEvent OnTouch(TouchPhase phase, std::span<const Touch> touches);
    /// A mouse event of `button` (0 is the main button).
    HostEvent OnMouse(MousePhase phase, int button, float x, float y);
    /// Whether the pointer is held (by a finger or the mouse).
    bool Held() const { return fingerDown_ || mouseDown_; }

private:
    Vector2 ToDrawable(float x, float y) const;
    static HostEvent Pointer(PointerAction action, Vector2 position);

    double cssW_ = 1;
    double cssH_ = 1;
    int drawableW_ = 1;
    int drawableH_ = 1;
    bool fingerDown_ = false;
    int64_t finger_ = 0;
    bool mouseDown_ = false;
};

}  // namespace platform
