/*
 * Slides and swings a chosen object, or its own, with tweens set up once in the first frame. The
 * two motions are independent: one works on position, the other on rotation, each with its own
 * switch and delay. The swing is built from two tweens, the first of which starts the second when
 * it completes. The per-frame hook only draws debug lines for the motions that are switched on.
 */
#include "game/objects/MovingAdvanced.h"

#include "game/DesignLimits.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/math/Quaternion.h"
#include "platform/render/DebugOverlay.h"
#include "platform/tween/Tweens.h"

namespace Korvane {

void MovingAdvanced::OnStart() {
    using namespace platform;
    // The choice between the named object and the owner is made once for the tweens; the debug
    // drawing repeats it each frame.
    SceneObject& target = objectToMove ? *objectToMove : Owner();
    Transform& t = target.GetTransform();
    if (move) {
        // An offset of (3, 0, 4) is 5 units long, so at a speed of 2.5 one leg takes 2 seconds.
        // Speed is a divisor and must not be zero.
        Tweens::Move(t, t.Position() + offsetMovement, offsetMovement.Magnitude() / speed)
            .SetEase(Ease::InOutSine)
            .SetDelay(movementDelay)
            .SetLoops(-1, LoopType::Yoyo);
    }
    if (rotate) {
        // Out to one end first, then sweep end to end for good.
        const Ref<Transform> swung(&t);
        // Twice the offset because the sweep begins at one end: with angleOffset 30 the first
        // tween turns to -30, and the second then goes 60 degrees to +30 and back.
        const float sweep = 2.0f * angleOffset;
        const float seconds = time360;
        // Half the angle in half the time keeps the turning speed equal to that of the later
        // sweeps: for 30 degrees and a time360 of 4, that is 30 degrees in 2 seconds, then 60 in
        // 4. The delay applies to this first tween alone.
        Tweens::TurnAroundUp(t, -angleOffset, time360 * 0.5f)
            .SetEase(Ease::Linear)
            .SetDelay(rotationDelay)
            .OnComplete([swung, sweep, seconds] {
                // The callback runs later, when the target may be gone, so it holds a reference
                // that it checks. It captures copies of the numbers instead of this component, and
                // so doesn't depend on the component still existing.
                if (Transform* s = swung.Get()) {
                    Tweens::TurnAroundUp(*s, sweep, seconds)
                        .SetEase(Ease::Linear)
                        .SetLoops(-1, LoopType::Yoyo);
                }
            });
    }
}

void MovingAdvanced::OnLateUpdate() {
    using namespace platform;
    if (!DebugOverlay::Enabled()) return;
    const Transform& t = (objectToMove ? *objectToMove : Owner()).GetTransform();
    const Vector3 from = t.Position();
    if (move) {
        DebugOverlay::DrawLine(from, from + offsetMovement, Color::Red());
        DebugOverlay::WireBox(from + offsetMovement, {0.5f, 1.0f, 0.5f}, Color::Red());
    }
    if (rotate) {
        const Vector3 forward = t.Forward();
        // One line per 8 degrees across the swing. Since k stays below angleOffset / 4, the angle
        // stays below +angleOffset: for 20 the lines are at -20, -12, -4, 4 and 12. An offset of
        // zero or less draws none.
        for (int k = 0; static_cast<float>(k) < angleOffset / 4.0f; ++k) {
            const float degrees = -angleOffset + 8.0f * static_cast<float>(k);
            const Vector3 d = Quaternion::AngleAxis(degrees, Vector3::Up()) * forward;
            DebugOverlay::DrawLine(from, from + d + forward * 0.5f, Color::Blue());
        }
    }
}

void MovingAdvanced::Reflect(platform::Reflector<MovingAdvanced>& r) {
    r.Field("objectToMove", &MovingAdvanced::objectToMove,
            "what slides and swings; this component's own object when empty")
        .Field("move", &MovingAdvanced::move, "slide back and forth")
        .Field("offsetMovement", &MovingAdvanced::offsetMovement,
               "world-space offset to the far end of the slide", "world units")
        .Field("movementDelay", &MovingAdvanced::movementDelay, "seconds before the slide starts",
               "s")
        .Field("speed", &MovingAdvanced::speed,
               "slide speed; one leg takes the length of offsetMovement / speed",
               "world units per s")
        .Above(0, 1.0e6)
        .Field("rotate", &MovingAdvanced::rotate, "swing about the up axis")
        .Field("angleOffset", &MovingAdvanced::angleOffset, "half the swing angle, in degrees",
               "degrees")
        .Field("time360", &MovingAdvanced::time360,
               "time of one full sweep from one end of the swing to the other", "s")
        .Above(0, design_limits::kMaxSeconds)
        .Field("rotationDelay", &MovingAdvanced::rotationDelay, "seconds before the swing starts",
               "s");
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::MovingAdvanced)
