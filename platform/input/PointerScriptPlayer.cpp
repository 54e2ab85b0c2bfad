#include "platform/input/PointerScriptPlayer.h"

namespace platform {
namespace {

// Frame times are sums of float steps; a little slack keeps an event scripted exactly on a
// frame boundary in that frame.
constexpr double kTimeSlack = 1e-6;

}  // namespace

void PointerScriptPlayer::Advance(double seconds) {
    const auto& events = script_.Events();
    while (next_ < events.size() && events[next_].time <= seconds + kTimeSlack) {
        const PointerScript::Event& e = events[next_++];
        Input::PushPointer(e.action, e.position);
    }
}

}  // namespace platform
