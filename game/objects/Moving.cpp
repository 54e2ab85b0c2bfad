/*
 * Starts an endless slide between two points, and if asked an endless turn, then leaves both to
 * the tween system. The settings are read once in OnStart, so later changes to them don't alter
 * running tweens. The per-frame hook only draws the debug view.
 */
#include "game/objects/Moving.h"

#include "game/DesignLimits.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/DebugOverlay.h"
#include "platform/tween/Tweens.h"

namespace Korvane {

void Moving::OnStart() {
    using namespace platform;
    Transform& t = GetTransform();
    const Vector3 start = t.Position();
    // Duration is distance over speed: an offset of (0, 0, 5) at 2.5 units per second takes 2
    // seconds per leg, so 4 there and back. Speed must be above zero because it is the divisor.
    Tweens::Move(t, start + endMovement, endMovement.Magnitude() / speed)
        .SetEase(Ease::InOutSine)
        .SetDelay(delay)
        .SetLoops(-1, LoopType::Yoyo);
    if (rotate) {
        // Incremental loops carry on from where the last turn ended, and linear easing keeps the
        // spin even, with no slowing at each full turn.
        Tweens::TurnAroundUp(t, 360.0f, time360)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Incremental);
    }
}

void Moving::OnLateUpdate() {
    using platform::DebugOverlay;
    if (!DebugOverlay::Enabled()) return;
    const platform::Vector3 from = GetTransform().Position();
    DebugOverlay::DrawLine(from, from + endMovement, platform::Color::Red());
    DebugOverlay::WireBox(from + endMovement, {0.5f, 1.0f, 0.5f}, platform::Color::Red());
}

void Moving::Reflect(platform::Reflector<Moving>& r) {
    r.Field("endMovement", &Moving::endMovement,
            "world-space offset from the start position to the far end of the slide", "world units")
        .Field("delay", &Moving::delay, "wait before the first leg of the slide", "s")
        .Range(0, design_limits::kMaxSeconds)
        .Field("speed", &Moving::speed,
               "slide speed; one leg takes the length of endMovement / speed", "world units per s")
        .Above(0, 1.0e6)
        .Field("rotate", &Moving::rotate, "turn about the up axis while sliding")
        .Field("time360", &Moving::time360,
               "time of one full turn about the up axis while rotate is set", "s")
        .Above(0, design_limits::kMaxSeconds);
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::Moving)
