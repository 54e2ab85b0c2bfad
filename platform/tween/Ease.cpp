/*
 * Maps linear progress to eased progress by picking one of Tweeny's curves, and registers the
 * enumerator names for reflection. Each curve runs from 0.0f to 1.0f, so the result is a fraction
 * that does not depend on the values being tweened. The function keeps no state, so the same input
 * gives the same output. A new curve needs an enumerator, a case in the switch and an entry in the
 * name table.
 */
#include "platform/tween/Ease.h"

// Tweeny's traits header uses uint16_t without including <cstdint>.
#include <tweeny/easing.h>
#include <cstdint>

#include "platform/core/Reflection.h"

namespace platform {

float EaseValue(Ease ease, float t) {
    // The curves are only exact at their ends up to rounding (expo never reaches 0); pin them
    // so a finished tween always lands on its end value.
    if (!(t > 0.0f)) return 0.0f;
    // NaN does not get this far: it fails the t > 0 comparison above and returns 0.
    if (t >= 1.0f) return 1.0f;
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear:
            return t;
        // In curves start slowly, Out curves end slowly, and InOut curves do both around the
        // midpoint. At t = 0.5 InQuad gives 0.25, OutQuad 0.75 and InOutQuad 0.5.
        case Ease::InQuad:
            return E::quadraticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuad:
            return E::quadraticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuad:
            return E::quadraticInOut.run(t, 0.0f, 1.0f);
        // Higher powers hold back longer: at t = 0.5 InCubic gives 0.125, InQuart 0.0625 and
        // InQuint 0.03125.
        case Ease::InCubic:
            return E::cubicIn.run(t, 0.0f, 1.0f);
        case Ease::OutCubic:
            return E::cubicOut.run(t, 0.0f, 1.0f);
        case Ease::InOutCubic:
            return E::cubicInOut.run(t, 0.0f, 1.0f);
        case Ease::InQuart:
            return E::quarticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuart:
            return E::quarticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuart:
            return E::quarticInOut.run(t, 0.0f, 1.0f);
        case Ease::InQuint:
            return E::quinticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuint:
            return E::quinticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuint:
            return E::quinticInOut.run(t, 0.0f, 1.0f);
        case Ease::InSine:
            return E::sinusoidalIn.run(t, 0.0f, 1.0f);
        case Ease::OutSine:
            return E::sinusoidalOut.run(t, 0.0f, 1.0f);
        case Ease::InOutSine:
            return E::sinusoidalInOut.run(t, 0.0f, 1.0f);
        // Computed as 2 to the power 10(t - 1), which is about 0.001 just above t = 0. The pinned
        // ends hide that small step.
        case Ease::InExpo:
            return E::exponentialIn.run(t, 0.0f, 1.0f);
        case Ease::OutExpo:
            return E::exponentialOut.run(t, 0.0f, 1.0f);
        case Ease::InOutExpo:
            return E::exponentialInOut.run(t, 0.0f, 1.0f);
        case Ease::InCirc:
            return E::circularIn.run(t, 0.0f, 1.0f);
        case Ease::OutCirc:
            return E::circularOut.run(t, 0.0f, 1.0f);
        case Ease::InOutCirc:
            return E::circularInOut.run(t, 0.0f, 1.0f);
        // Bounce curves reverse direction several times but stay between 0 and 1, unlike the
        // elastic and back curves below.
        case Ease::InBounce:
            return E::bounceIn.run(t, 0.0f, 1.0f);
        case Ease::OutBounce:
            return E::bounceOut.run(t, 0.0f, 1.0f);
        case Ease::InOutBounce:
            return E::bounceInOut.run(t, 0.0f, 1.0f);
        case Ease::InElastic:
            return E::elasticIn.run(t, 0.0f, 1.0f);
        case Ease::OutElastic:
            return E::elasticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutElastic:
            return E::elasticInOut.run(t, 0.0f, 1.0f);
        // Back curves leave the 0 to 1 range: InBack is about -0.088 at t = 0.5, so code that uses
        // the result must accept values outside it.
        case Ease::InBack:
            return E::backIn.run(t, 0.0f, 1.0f);
        case Ease::OutBack:
            return E::backOut.run(t, 0.0f, 1.0f);
        case Ease::InOutBack:
            return E::backInOut.run(t, 0.0f, 1.0f);
    }
    // The switch has no default, so a number that matches no enumerator, such as one cast from bad
    // data, ends up here and eases linearly.
    return t;
}

}  // namespace platform

// The names are separate string literals, so renaming an enumerator does not rename its text here.
PLATFORM_REGISTER_ENUM(
    platform::Ease, {"Linear", platform::Ease::Linear}, {"InQuad", platform::Ease::InQuad},
    {"OutQuad", platform::Ease::OutQuad}, {"InOutQuad", platform::Ease::InOutQuad},
    {"InCubic", platform::Ease::InCubic}, {"OutCubic", platform::Ease::OutCubic},
    {"InOutCubic", platform::Ease::InOutCubic}, {"InQuart", platform::Ease::InQuart},
    {"OutQuart", platform::Ease::OutQuart}, {"InOutQuart", platform::Ease::InOutQuart},
    {"InQuint", platform::Ease::InQuint}, {"OutQuint", platform::Ease::OutQuint},
    {"InOutQuint", platform::Ease::InOutQuint}, {"InSine", platform::Ease::InSine},
    {"OutSine", platform::Ease::OutSine}, {"InOutSine", platform::Ease::InOutSine},
    {"InExpo", platform::Ease::InExpo}, {"OutExpo", platform::Ease::OutExpo},
    {"InOutExpo", platform::Ease::InOutExpo}, {"InCirc", platform::Ease::InCirc},
    {"OutCirc", platform::Ease::OutCirc}, {"InOutCirc", platform::Ease::InOutCirc},
    {"InBounce", platform::Ease::InBounce}, {"OutBounce", platform::Ease::OutBounce},
    {"InOutBounce", platform::Ease::InOutBounce}, {"InElastic", platform::Ease::InElastic},
    {"OutElastic", platform::Ease::OutElastic}, {"InOutElastic", platform::Ease::InOutElastic},
    {"InBack", platform::Ease::InBack}, {"OutBack", platform::Ease::OutBack},
    {"InOutBack", platform::Ease::InOutBack})
