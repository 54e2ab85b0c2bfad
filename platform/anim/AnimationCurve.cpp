/*
 * Samples a keyframed curve, either blending linearly between neighbouring keys or holding each
 * key's value until the next. Both ways use a binary search, so keys must be in ascending time
 * order, as AnimationClip::Prepare leaves them.
 */
#include "platform/anim/AnimationCurve.h"

#include <algorithm>

#include "platform/core/TypeBuilder.h"

namespace platform {

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The two checks above place time strictly between the first and last key, so hi is neither
    // begin nor end and hi - 1 exists. For keys (1 s, 10) and (3 s, 20), time 1.5 gives 10 + 10 *
    // 0.25 = 12.5.
    auto hi = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimationKey& k) { return t < k.time; });
    auto lo = hi - 1;
    const float span = hi->time - lo->time;
    if (span <= 0.0f) return hi->value;
    return lo->value + (hi->value - lo->value) * ((time - lo->time) / span);
}

float AnimationCurve::EvaluateStep(float time) const {
    if (keys.empty()) return 0.0f;
    auto hi = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimationKey& k) { return t < k.time; });
    // A key applies from its own time on: with (0 s, 1) and (2 s, 5), 1.9 gives 1 and 2.0 gives 5.
    return hi == keys.begin() ? keys.front().value : (hi - 1)->value;
}

}  // namespace platform

void platform::AnimationCurve::Reflect(Reflector<AnimationCurve>& r) {
    r.Field("path", &AnimationCurve::path,
            "child names below the animator's object separated by '/', empty for the object itself")
        .Field(
            "component", &AnimationCurve::component,
            "registered type name of the component (\"platform::UIImage\" or a unique short name)")
        .Field("property", &AnimationCurve::property, "property or field path, see above")
        .Field("keys", &AnimationCurve::keys, "keys in ascending time order");
}

PLATFORM_REGISTER_TYPE(platform::AnimationCurve)
