/*
 * Forwards surface size reads and writes to the running engine, so an engine must exist first.
 */
#include "platform/runtime/Screen.h"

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

}  // namespace platform
