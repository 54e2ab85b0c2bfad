/*
 * Forwards the surface size and safe-area insets to the running engine, which holds them, and
 * works out the uncovered rectangle from them.
 */
#include "platform/runtime/Screen.h"

#include <algorithm>

#include "platform/runtime/Engine.h"

namespace platform {

int Screen::Width() {
    return Engine::Current().ScreenWidth();
}
int Screen::Height() {
    return Engine::Current().ScreenHeight();
}
void Screen::SetSize(int width, int height) {
    Engine::Current().SetScreenSize(width, height);
}

Rect Screen::SafeArea() {
    const Engine& e = Engine::Current();
    const float w = static_cast<float>(e.ScreenWidth());
    const float h = static_cast<float>(e.ScreenHeight());
    const float left = std::min(static_cast<float>(e.SafeInsetLeft()), w);
    const float bottom = std::min(static_cast<float>(e.SafeInsetBottom()), h);
    // Clamped to `left` so overlapping insets give zero width, not a negative one: at width 100
    // with insets 70 and 50, right is max(70, 50) = 70.
    const float right = std::max(left, w - static_cast<float>(e.SafeInsetRight()));
    const float top = std::max(bottom, h - static_cast<float>(e.SafeInsetTop()));
    return {left, bottom, right - left, top - bottom};
}

void Screen::SetSafeAreaInsets(int top, int right, int bottom, int left) {
    Engine::Current().SetSafeAreaInsets(top, right, bottom, left);
}

}  // namespace platform
