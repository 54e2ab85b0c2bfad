/*
 * Implements the tween handle's builder calls and queries. A handle holds just a slot; each call
 * looks the record up again through the current TweenSystem and does nothing when there is no
 * system or no matching record. Settings read every frame go to the hot record, the rest to the
 * cold one.
 */
#include "platform/tween/Tween.h"

#include <cmath>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/log/Console.h"

namespace platform {
namespace {

detail::TweenHot* HotOf(TweenSystem::Slot slot) {
    TweenSystem* s = TweenSystem::Instance();
    return s ? s->Hot(slot) : nullptr;
}

detail::TweenCold* ColdOf(TweenSystem::Slot slot) {
    TweenSystem* s = TweenSystem::Instance();
    return s ? s->Cold(slot) : nullptr;
}

// A component is named by its owner object. The target may already be gone, so the lookup result
// is checked first.
std::string TargetName(const detail::TweenHot& h) {
    Object* o = Object::Resolve(h.target);
    if (!o) return "a destroyed object";
    const auto* c = dynamic_cast<const Component*>(o);
    return "'" + (c ? c->Owner().Name() : o->Name()) + "'";
}

}  // namespace

Tween& Tween::SetEase(Ease ease) {
    if (detail::TweenHot* h = HotOf(slot_)) h->ease = static_cast<uint8_t>(ease);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    detail::TweenHot* h = HotOf(slot_);
    // Once running, elapsed is the position in the cycle, and overwriting it would rewind the
    // tween.
    if (!h || h->state != detail::TweenState::Waiting) return *this;
    // The negated comparison also catches NaN; isfinite catches infinity.
    if (!(seconds >= 0.0f) || !std::isfinite(seconds)) {
        Console::Error("Tweens: delay " + std::to_string(seconds) + " of a tween on " +
                       TargetName(*h) + " is not a finite number of seconds >= 0; ignored");
        return *this;
    }
    // The delay is stored as negative time: 0.5 seconds sets elapsed to -0.5, and the first cycle
    // is due at 0.
    h->elapsed = -double(seconds);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    detail::TweenHot* h = HotOf(slot_);
    if (!h) return *this;
    if (count < -1) {
        Console::Error("Tweens: loop count " + std::to_string(count) + " of a tween on " +
                       TargetName(*h) + " is below -1 (forever); playing once");
        count = 1;
    }
    if (type != LoopType::Restart && type != LoopType::Yoyo && type != LoopType::Incremental) {
        Console::Error("Tweens: unknown loop type " + std::to_string(int(type)) +
                       " of a tween on " + TargetName(*h) + "; using Restart");
        type = LoopType::Restart;
    }
    // After the check above count is -1 or more: 0 becomes 1, -1 stays endless, and -5 has already
    // become 1.
    h->loopsLeft = count == 0 ? 1 : count;
    h->loopType = static_cast<uint8_t>(type);
    return *this;
}

Tween& Tween::SetUpdate(bool realTime) {
    // Changes one bit, since flags also holds the reversed and linked bits.
    if (detail::TweenHot* h = HotOf(slot_)) {
        h->flags = realTime ? uint8_t(h->flags | detail::kTweenRealTime)
                            : uint8_t(h->flags & ~detail::kTweenRealTime);
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (detail::TweenCold* c = ColdOf(slot_)) c->relative = relative;
    return *this;
}

Tween& Tween::SetLink(Ref<Object> owner) {
    detail::TweenHot* h = HotOf(slot_);
    if (!h) return *this;
    ColdOf(slot_)->link = owner.Id();
    // An empty Ref clears the bit, which removes an earlier link.
    h->flags = owner.Id().IsNone() ? uint8_t(h->flags & ~detail::kTweenLinked)
                                   : uint8_t(h->flags | detail::kTweenLinked);
    return *this;
}

bool Tween::IsActive() const {
    return HotOf(slot_) != nullptr;
}

bool Tween::IsPlaying() const {
    const detail::TweenHot* h = HotOf(slot_);
    // During its delay a tween is Waiting, so it is active but not playing.
    return h && h->state == detail::TweenState::Running;
}

void Tween::Kill() {
    if (TweenSystem* s = TweenSystem::Instance()) s->Kill(slot_);
}

}  // namespace platform
