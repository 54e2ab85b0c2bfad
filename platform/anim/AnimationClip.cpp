/*
 * Cleans up clip data and works out how long a clip plays. Prepare edits the curves and events in
 * place, once, and Length and curve evaluation rely on the order it leaves behind. Code that edits
 * keys or events afterwards has to call Changed() and then Prepare() again, because prepared_
 * otherwise turns the call into a no-op.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"

namespace platform {
std::string AnimationClip::Describe() const {
    return "AnimationClip '" + (AssetPath().empty() ? Name() : AssetPath()) + "'";
}

float AnimationClip::Length() const {
    if (length > 0.0f && std::isfinite(length)) return length;
    // Starting at 0 keeps the result from being negative. With a last key at 1.5 s and an event at
    // 2 s the clip lasts 2 s.
    float end = 0.0f;
    for (const AnimationCurve& c : curves) {
        // Reads just the last key, which is the latest one only when the keys are in time order.
        if (!c.keys.empty()) end = std::max(end, c.keys.back().time);
    }
    for (const AnimationEvent& e : events)
        end = std::max(end, e.time);
    return end;
}

void AnimationClip::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    // Written as a negated >= so that NaN is caught too, since every ordered comparison with NaN
    // is false.
    if (!(length >= 0.0f) || !std::isfinite(length)) {
        Console::Error(Describe() + ": length " + std::to_string(length) +
                       " is not a finite number of seconds >= 0; using the last key");
        // Zero makes Length() derive the duration from the keys and events.
        length = 0.0f;
    }
    for (size_t i = 0; i < curves.size(); ++i) {
        AnimationCurve& c = curves[i];
        const std::string where =
            Describe() + " curve " + std::to_string(i) + " ('" + c.path + "' " + c.property + ")";
        const size_t before = c.keys.size();
        // Has to come before the sort: NaN compares false with everything, which breaks the
        // ordering the sort algorithms require.
        std::erase_if(c.keys, [](const AnimationKey& k) {
            return !std::isfinite(k.time) || !std::isfinite(k.value);
        });
        if (c.keys.size() != before)
            Console::Error(where + ": dropped " + std::to_string(before - c.keys.size()) +
                           " key(s) with a non-finite time or value");
        auto byTime = [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; };
        if (!std::is_sorted(c.keys.begin(), c.keys.end(), byTime)) {
            Console::Error(where + ": keys are not in time order; sorted");
            // Stable, so keys sharing a time keep their listed order; two keys at 1 s with values
            // 0 and 5 remain a jump from 0 up to 5.
            std::stable_sort(c.keys.begin(), c.keys.end(), byTime);
        }
    }
    const size_t before = events.size();
    std::erase_if(events, [](const AnimationEvent& e) { return !std::isfinite(e.time); });
    if (events.size() != before)
        Console::Error(Describe() + ": dropped " + std::to_string(before - events.size()) +
                       " event(s) with a non-finite time");
    // Events may be listed in any order; they fire in time order.
    std::stable_sort(
        events.begin(), events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

}  // namespace platform

void platform::AnimationClip::Reflect(Reflector<AnimationClip>& r) {
    r.Field("length", &AnimationClip::length,
            "seconds of one play-through; 0: up to the last key or event", "s")
        .Field("loop", &AnimationClip::loop,
               "starts over at the end instead of holding the last pose")
        .Field("curves", &AnimationClip::curves, "the animated properties")
        .Field("events", &AnimationClip::events, "method calls at times of the clip");
}

PLATFORM_REGISTER_TYPE(platform::AnimationClip)
