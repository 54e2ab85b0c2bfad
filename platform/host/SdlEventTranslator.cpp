/*
 * Maps SDL events one at a time to HostEvents, keeping just enough state to present a single
 * pointer and a single pause. Mouse and finger share that pointer: whichever goes down first holds
 * it until released, so mouseDown_ and fingerDown_ are never both true. Positions depend on the
 * sizes last given to SetSizes, which start at 1 by 1.
 */
#include "platform/host/SdlEventTranslator.h"

#include <cmath>

namespace platform {

void SdlEventTranslator::SetSizes(int windowWidth, int windowHeight, int drawableWidth,
                                  int drawableHeight) {
    // Window sides below 1 become 1 because FromWindow divides by them. A missing drawable side
    // takes the window's, which means a scale of 1.
    windowW_ = windowWidth > 0 ? windowWidth : 1;
    windowH_ = windowHeight > 0 ? windowHeight : 1;
    drawableW_ = drawableWidth > 0 ? drawableWidth : windowW_;
    drawableH_ = drawableHeight > 0 ? drawableHeight : windowH_;
}

Vector2 SdlEventTranslator::FromWindow(float x, float y) const {
    // SDL counts from the top-left in window units; the engine from the bottom-left in pixels.
    const float sx = static_cast<float>(drawableW_) / static_cast<float>(windowW_);
    const float sy = static_cast<float>(drawableH_) / static_cast<float>(windowH_);
    // With an 800x600 window and a 1600x1200 drawable, a click at (100, 50) becomes (200, 1100).
    return {x * sx, static_cast<float>(drawableH_) - y * sy};
}

HostEvent SdlEventTranslator::Pointer(PointerAction action, Vector2 position) {
    HostEvent e;
    e.kind = HostEvent::Kind::Pointer;
    e.pointer.action = action;
    e.pointer.position = position;
    return e;
}

// Reports only changes of state: a repeated pause or resume gives Kind::None.
HostEvent SdlEventTranslator::Pause(bool paused) {
    HostEvent e;
    if (paused == paused_) return e;  // focus loss then minimise is one pause
    paused_ = paused;
    e.kind = paused ? HostEvent::Kind::Pause : HostEvent::Kind::Resume;
    return e;
}

HostEvent SdlEventTranslator::Translate(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_QUIT:
            return {HostEvent::Kind::Quit, {}, 0, 0};
        case SDL_APP_WILLENTERBACKGROUND:
            return Pause(true);
        case SDL_APP_DIDENTERFOREGROUND:
            return Pause(false);
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    return Pause(true);
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    return Pause(false);
                // These are SDL's window units, not drawable pixels, and the stored sizes stay as
                // they are until SetSizes is called.
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    HostEvent e;
                    e.kind = HostEvent::Kind::Resize;
                    e.width = ev.window.data1;
                    e.height = ev.window.data2;
                    return e;
                }
                case SDL_WINDOWEVENT_CLOSE:
                    return {HostEvent::Kind::Quit, {}, 0, 0};
                default:
                    return {};
            }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches also arrive as synthetic mouse events; the finger events carry them.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT)
                return {};
            if (fingerDown_) return {};
            const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
            // Keeps Down and Up strictly alternating: a release whose press was ignored during a
            // touch is dropped too.
            if (down == mouseDown_) return {};
            mouseDown_ = down;
            return Pointer(
                down ? PointerAction::Down : PointerAction::Up,
                FromWindow(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
        }
        case SDL_MOUSEMOTION:
            // Moves pass with no button held, so a hovering mouse is reported as well.
            if (ev.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) return {};
            return Pointer(PointerAction::Move, FromWindow(static_cast<float>(ev.motion.x),
                                                           static_cast<float>(ev.motion.y)));
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window, so they scale straight to
            // pixels: (0.25, 0.2) on a 1000x500 drawable becomes (250, 400).
            const Vector2 p(ev.tfinger.x * static_cast<float>(drawableW_),
                            (1.0f - ev.tfinger.y) * static_cast<float>(drawableH_));
            // This test precedes any state change, so a finger event with an unusable position is
            // dropped whole.
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
            if (ev.type == SDL_FINGERDOWN) {
                if (fingerDown_ || mouseDown_) return {};  // only the first finger steers
                fingerDown_ = true;
                finger_ = ev.tfinger.fingerId;
                return Pointer(PointerAction::Down, p);
            }
            // Other fingers are ignored until the primary one lifts; one still resting on the
            // screen then does not take over, as only a new press can.
            if (!fingerDown_ || ev.tfinger.fingerId != finger_) return {};
            if (ev.type == SDL_FINGERUP) {
                fingerDown_ = false;
                return Pointer(PointerAction::Up, p);
            }
            return Pointer(PointerAction::Move, p);
        }
        default:
            return {};
    }
}

}  // namespace platform
