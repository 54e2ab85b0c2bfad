#pragma once

#include <cstddef>

#include "platform/input/PointerScript.h"

namespace platform {

/// Feeds a PointerScript into Input and the running engine as script time passes. The host
/// calls Advance before each frame with the time that frame reaches; the pointer then keeps
/// its last state and position until the next event (held between down and up). App events
/// reach the components at once, between frames, as a host's focus changes do; frames go on
/// running while the app is paused.
class PointerScriptPlayer {
public:
    explicit PointerScriptPlayer(PointerScript script) : script_(std::move(script)) {}

    /// Pushes, in order, every event not yet pushed whose time is at most `seconds` (script
    /// seconds since the start); pointer events take effect at the start of the next engine
    /// frame, app events now (OnAppPause, OnAppQuit). Nothing is pushed after a quit.
    void Advance(double seconds);
    /// Whether every event has been pushed.
    bool Finished() const { return next_ >= script_.Events().size(); }
    /// Number of events pushed so far.
    size_t Played() const { return next_; }

private:
    PointerScript script_;
    size_t next_ = 0;
};

}  // namespace platform
