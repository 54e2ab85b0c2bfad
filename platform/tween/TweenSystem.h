#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "platform/runtime/EngineSystem.h"
#include "platform/tween/TweenRecord.h"

namespace platform {

/// The tween scheduler of the running engine. Tweens advance once per frame in the systems'
/// Update pass (after the components' OnUpdate): game-time tweens by the scaled frame time,
/// real-time tweens by the unscaled one. A tween created during a frame before that pass
/// starts (delay 0) in the same pass but only advances from the next frame on, like a wait.
/// Records are pooled: nothing is allocated per frame, and starting a tween allocates only
/// while the pool grows past its high-water mark. Reach it through platform::Tweens.
class TweenSystem final : public EngineSystem {
public:
    static constexpr SystemPhase kPhase = SystemPhase::Animation;
    /// Index and generation of one record; generation 0 is none.
    struct Slot {
        /// Position in the pool.
        uint32_t index = 0;
        /// Generation of the record when the tween was made.
        uint32_t generation = 0;
    };

    /// Made by the engine on first use; one per engine.
    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    /// The scheduler of the running engine, or null before the first tween.
    static TweenSystem* Instance();
    /// The scheduler of the running engine, created on first use.
    static TweenSystem& Get();

    /// A new waiting tween of `target` toward `endValue` (four packed floats) over
    /// `duration` seconds; the caller fills in its setter and getter before the next pass.
    Slot Create(ObjectId target, TweenValueKind kind, const float* endValue, float duration);
    /// The record of a live tween, or null when it has ended or the slot is stale.
    detail::TweenHot* Hot(Slot slot);
    /// The rarely touched part of a live tween's record, or null.
    detail::TweenCold* Cold(Slot slot);
    /// The per-frame part of a live tween's record, or null.
    const detail::TweenHot* Hot(Slot slot) const;

    /// Ends one tween where it stands; no completion.
    void Kill(Slot slot);
    /// Ends every tween whose target is `target` where it stands; no completion callbacks.
    /// Returns how many were stopped.
    size_t Kill(ObjectId target);
    /// Ends every tween; no completion callbacks.
    void KillAll();
    /// True while a tween of `target` is waiting or running.
    bool IsTweening(ObjectId target) const;
    /// Tweens waiting or running.
    size_t ActiveCount() const { return active_; }
    /// Records allocated so far (the pool's high-water mark).
    size_t Capacity() const { return hot_.size(); }
    /// Grows the pool to at least `count` records now, so later starts never allocate.
    void Reserve(size_t count);

    /// Advances every tween by one frame (see the class comment).
    void Update() override;
    /// Ends every tween without callbacks before the engine destroys its scenes.
    void Shutdown() override;

private:
    void Step(size_t index, float dt);
    bool Begin(size_t index);
    void Finish(size_t index);
    void Release(size_t index);
    void ReportFailure(size_t index, const char* what);

    std::vector<detail::TweenHot> hot_;
    std::vector<detail::TweenCold> cold_;
    std::vector<uint32_t> free_;
    size_t active_ = 0;
};

}  // namespace platform
