#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/EngineSystem.h"

namespace platform {

enum class PointerAction : int32_t { Down, Move, Up };

/// One change of the primary pointer reported by a source (window, script, bot).
/// Position in screen pixels, origin bottom-left, y up.
struct PointerEvent {
    PointerAction action = PointerAction::Move;
    Vector2 position;
};

/// Pointer state of the running engine, updated at the start of every frame from the
/// events sources pushed since the previous frame.
class InputSystem final : public EngineSystem {
public:
    static constexpr SystemPhase kPhase = SystemPhase::Input;
    void Push(const PointerEvent& event);
    void BeginFrame() override;

    bool held = false;
    bool pressed = false;
    bool released = false;
    /// How many times it went down and up in this frame's events: taps quicker than a
    /// frame each count.
    int32_t pressCount = 0;
    int32_t releaseCount = 0;
    Vector2 position;

private:
    std::vector<PointerEvent> queue_;
};

/// Façade over the primary pointer (first mouse button or first touch).
class Input {
public:
    /// Whether the pointer is down now.
    static bool PointerHeld() { return State().held; }
    /// Whether it went down during the events taken in this frame.
    static bool PointerPressed() { return State().pressed; }
    /// Whether it went up during the events taken in this frame.
    static bool PointerReleased() { return State().released; }
    /// How many times it went down (up) during the events taken in this frame.
    static int32_t PointerPressCount() { return State().pressCount; }
    static int32_t PointerReleaseCount() { return State().releaseCount; }
    /// Last known position in screen pixels (origin bottom-left, y up).
    static Vector2 PointerPosition();
    static int ScreenWidth();
    static int ScreenHeight();

    /// For sources: queue an event; it takes effect at the start of the next frame.
    static void PushPointer(PointerAction action, Vector2 position);

private:
    // Inline, as game hooks read the pointer every frame: one array index, no call.
    static InputSystem& State() { return Engine::Current().System<InputSystem>(); }
};

}  // namespace platform
