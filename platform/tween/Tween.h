#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"
#include "platform/tween/TweenSystem.h"

namespace platform {

/// A small handle to one scheduled tween, also its builder: settings chain right after the
/// tween is created (`Tweens::Move(t, p, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo)`).
/// Every call on a tween that has ended does nothing, so a stale handle is harmless.
///
/// Timeline of a tween: delay (once, before the first cycle only) -> the start value is read
/// -> OnStart -> cycles -> the final value is set -> OnComplete. A tween whose target (or link)
/// is destroyed ends silently: no further setter call, no callback.
class Tween {
public:
    /// A handle to no tween.
    Tween() = default;
    /// The handle of a scheduled record (made by Tweens).
    explicit Tween(TweenSystem::Slot slot) : slot_(slot) {}

    /// The curve of every cycle (default Ease::OutQuad).
    Tween& SetEase(Ease ease);
    /// Seconds to wait before the first cycle (game or real seconds, as the tween runs). Only
    /// takes effect before the tween has started; a negative or non-finite value logs an
    /// error and is ignored.
    Tween& SetDelay(float seconds);
    /// Plays `count` cycles (-1: forever) of the given kind. 0 and 1 both mean one cycle;
    /// other negative counts log an error and play one cycle. A tween of duration 0 that
    /// loops forever plays one cycle.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    /// True: advances by unscaled real time (runs while the time scale is 0). Default false.
    Tween& SetUpdate(bool realTime);
    /// True: the end value is an offset added to the start value read when the tween starts
    /// (for rotations, composed after it).
    Tween& SetRelative(bool relative = true);
    /// The tween also ends silently once `owner` is destroyed: use it when callbacks or
    /// accessors capture an object other than the target.
    Tween& SetLink(Ref<Object> owner);
    /// Called once, when the first cycle begins (after the delay, once the start value has
    /// been read and before the first value is set). Small trivially copyable callables only.
    template <class F>
    Tween& OnStart(const F& fn);
    /// Called once, after the final value has been set and the tween has ended (it is no
    /// longer active inside the callback). Not called when the tween is stopped or its
    /// target destroyed. Small trivially copyable callables only.
    template <class F>
    Tween& OnComplete(const F& fn);

    /// True while the tween waits for its delay or runs.
    bool IsActive() const;
    /// True once the delay is over and the tween runs.
    bool IsPlaying() const;
    /// Stops the tween where it stands; no completion.
    void Kill();

    /// The record it refers to.
    TweenSystem::Slot Slot() const { return slot_; }

private:
    template <class F>
    static void StoreCall(detail::TweenCallFn& call,
                          detail::InlineBytes<detail::kTweenCallbackBytes, 16>& storage,
                          const F& fn);

    TweenSystem::Slot slot_;
};

template <class F>
void Tween::StoreCall(detail::TweenCallFn& call,
                      detail::InlineBytes<detail::kTweenCallbackBytes, 16>& storage, const F& fn) {
    static_assert(std::is_invocable_v<const F&>, "tween callbacks take no arguments");
    detail::StoreInline(storage, fn);
    call = [](void* capture) {
        const F& f = *static_cast<const F*>(capture);
        f();
    };
}

template <class F>
Tween& Tween::OnStart(const F& fn) {
    TweenSystem* s = TweenSystem::Instance();
    if (detail::TweenCold* c = s ? s->Cold(slot_) : nullptr)
        StoreCall(c->onStart, c->onStartCapture, fn);
    return *this;
}

template <class F>
Tween& Tween::OnComplete(const F& fn) {
    TweenSystem* s = TweenSystem::Instance();
    if (detail::TweenCold* c = s ? s->Cold(slot_) : nullptr)
        StoreCall(c->onComplete, c->onCompleteCapture, fn);
    return *this;
}

}  // namespace platform
