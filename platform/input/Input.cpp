#include "platform/input/Input.h"

#include <cmath>

#include "platform/runtime/Engine.h"

namespace platform {

void InputSystem::Push(const PointerEvent& event) {
    // Pointer events come from outside: drop positions that are not numbers.
    if (!std::isfinite(event.position.x) || !std::isfinite(event.position.y)) return;
    queue_.push_back(event);
}

void InputSystem::BeginFrame() {
    pressed = false;
    released = false;
    pressCount = 0;
    releaseCount = 0;
    // The queue is bounded by what sources push in one frame, far below INT32_MAX.
    for (const PointerEvent& e : queue_) {
        position = e.position;
        switch (e.action) {
            case PointerAction::Down:
                if (!held) {
                    pressed = true;
                    ++pressCount;
                }
                held = true;
                break;
            case PointerAction::Up:
                if (held) {
                    released = true;
                    ++releaseCount;
                }
                held = false;
                break;
            case PointerAction::Move:
                break;
        }
    }
    queue_.clear();
}

Vector2 Input::PointerPosition() {
    return State().position;
}
int Input::ScreenWidth() {
    return Engine::Current().ScreenWidth();
}
int Input::ScreenHeight() {
    return Engine::Current().ScreenHeight();
}
void Input::PushPointer(PointerAction action, Vector2 position) {
    State().Push({action, position});
}

}  // namespace platform
