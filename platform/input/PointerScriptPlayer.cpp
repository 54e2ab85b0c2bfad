#include "platform/input/PointerScriptPlayer.h"

#include "platform/runtime/Engine.h"

namespace platform {
namespace {

// Frame times are sums of float steps; a little slack keeps an event scripted exactly on a
// frame boundary in that frame.
constexpr double kTimeSlack = 1e-6;

}  // namespace

void PointerScriptPlayer::Advance(double seconds) {
    const auto& events = script_.Events();
    while (next_ < events.size() && events[next_].time <= seconds + kTimeSlack) {
        Engine* engine = Engine::TryCurrent();
        if (engine && engine->IsQuitting()) return;
        const PointerScript::Event& e = events[next_++];
        if (!e.isApp) {
            Input::PushPointer(e.action, e.position);
        } else if (engine && e.app == AppEvent::Quit) {
            engine->AppQuit();
        } else if (engine) {
            engine->AppPause(e.app == AppEvent::Pause);
        }
    }
}

}  // namespace platform
