#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/host/HostEvent.h"

namespace platform {

/// Turns SDL events into engine events: the first mouse button or the first finger as the
/// primary pointer (in drawable pixels, y flipped so the origin is bottom-left), focus loss
/// and minimising as a pause, their return as a resume, window close as quit. Keeps the
/// little state that needs (which finger is primary, whether the app is paused).
class SdlEventTranslator {
public:
    /// Window size in screen coordinates and drawable size in pixels (they differ on
    /// high-DPI displays); events are scaled from the first to the second.
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    /// The engine meaning of `event` (Kind::None when it has none).
    HostEvent Translate(const SDL_Event& event);
    /// Whether the last pause event was a pause (not a resume).
    bool Paused() const { return paused_; }

private:
    Vector2 FromWindow(float x, float y) const;
    HostEvent Pointer(PointerAction action, Vector2 position);
    HostEvent Pause(bool paused);

    int windowW_ = 1, windowH_ = 1, drawableW_ = 1, drawableH_ = 1;
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
    bool mouseDown_ = false;
    bool paused_ = false;
};

}  // namespace platform
