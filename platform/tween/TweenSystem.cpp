#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/log/Console.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/Engine.h"
#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"

namespace platform {
namespace {

using detail::TweenCold;
using detail::TweenHot;
using detail::TweenState;

// One scheduler per engine and one engine per process; the engine owns it.
TweenSystem* gInstance = nullptr;

// Frame lengths that add up to a duration must not miss it by a rounding error (as waits).
constexpr double kTimeSlack = 1e-6;

bool Alive(const TweenHot& h, const TweenCold& c) {
    return Object::Resolve(h.target) != nullptr &&
           (c.link.IsNone() || Object::Resolve(c.link) != nullptr);
}

Quaternion Unpack(const float* v) {
    return {v[0], v[1], v[2], v[3]};
}
void Pack(const Quaternion& q, float* out) {
    out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
}

[[gnu::always_inline]] inline void Interpolate(const TweenHot& h, float eased, float* out) {
    if (h.kind == TweenValueKind::Linear) {
        for (int k = 0; k < 4; ++k)
            out[k] = h.from[k] + (h.to[k] - h.from[k]) * eased;
    } else {
        Pack(Quaternion::SlerpUnclamped(Unpack(h.from), Unpack(h.to), eased), out);
    }
}

// The common curves without a call; the same formulas as Tweeny's.
inline float FastEase(uint8_t ease, float p) {
    switch (static_cast<Ease>(ease)) {
        case Ease::Linear:
            return p;
        case Ease::OutQuad:
            return p * (2.0f - p);
        case Ease::InQuad:
            return p * p;
        default:
            return EaseValue(static_cast<Ease>(ease), p);
    }
}

// Sets the value at linear progress p (0 <= p < 1) of the current cycle.
[[gnu::always_inline]] inline void Apply(TweenHot& h, float p) {
    if (h.flags & detail::kTweenReversed) p = 1.0f - p;
    detail::TweenFloats value;
    Interpolate(h, FastEase(h.ease, p), value.v);
    h.set(&h.setCapture, value);
}

// Moves an incremental tween on by `cycles` cycles: both ends shift by the change of one.
void ShiftIncremental(TweenHot& h, int64_t cycles) {
    if (h.kind == TweenValueKind::Linear) {
        for (int k = 0; k < 4; ++k) {
            const float d = h.to[k] - h.from[k];
            h.from[k] += d * float(cycles);
            h.to[k] += d * float(cycles);
        }
        return;
    }
    const Quaternion from = Unpack(h.from);
    const Quaternion to = Unpack(h.to);
    float angle = 0.0f;
    Vector3 axis;
    (to * Quaternion::Inverse(from)).ToAngleAxis(angle, axis);
    const Quaternion step = Quaternion::AngleAxis(std::fmod(angle * float(cycles), 720.0f), axis);
    Pack((step * from).Normalized(), h.from);
    Pack((step * to).Normalized(), h.to);
}

void NextCycles(TweenHot& h, int64_t cycles) {
    if (cycles <= 0) return;
    switch (static_cast<LoopType>(h.loopType)) {
        case LoopType::Restart:
            break;
        case LoopType::Yoyo:
            if (cycles % 2 == 1) h.flags ^= detail::kTweenReversed;
            break;
        case LoopType::Incremental:
            ShiftIncremental(h, cycles);
            break;
    }
}

std::string Describe(ObjectId id) {
    Object* o = Object::Resolve(id);
    if (!o) return "a destroyed object";
    // Components are known by their object's name.
    const auto* c = dynamic_cast<const Component*>(o);
    return "'" + (c ? c->Owner().Name() : o->Name()) + "' (" + o->Type().name + ")";
}

// Runs a start or completion callback; an exception is logged and goes no further.
bool Call(detail::TweenCallFn call, void* capture, ObjectId target, const char* which) {
    try {
        call(capture);
        return true;
    } catch (const std::exception& e) {
        Console::Error(std::string("Tweens: the ") + which + " callback of a tween on " +
                       Describe(target) + " threw: " + e.what());
    } catch (...) {
        Console::Error(std::string("Tweens: the ") + which + " callback of a tween on " +
                       Describe(target) + " threw an unknown exception");
    }
    return false;
}

}  // namespace

TweenSystem::TweenSystem() {
    PLATFORM_ASSERT(gInstance == nullptr, "one tween scheduler per engine");
    gInstance = this;
}

TweenSystem::~TweenSystem() {
    if (gInstance == this) gInstance = nullptr;
}

TweenSystem* TweenSystem::Instance() {
    return gInstance;
}

TweenSystem& TweenSystem::Get() {
    if (gInstance) return *gInstance;
    return Engine::Current().System<TweenSystem>();
}

void TweenSystem::Reserve(size_t count) {
    if (hot_.size() >= count) return;
    hot_.reserve(count);
    cold_.reserve(count);
    free_.reserve(count);
    while (hot_.size() < count) {
        free_.push_back(uint32_t(hot_.size()));
        hot_.emplace_back();
        cold_.emplace_back();
    }
    // Lowest slots first, so a fresh pool fills in order.
    std::sort(free_.begin(), free_.end(), std::greater<>());
}

TweenSystem::Slot TweenSystem::Create(ObjectId target, TweenValueKind kind, const float* endValue,
                                      float duration) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(hot_.size());
        hot_.emplace_back();
        cold_.emplace_back();
        // Keep room to release every slot without the free list growing mid-pass.
        if (free_.capacity() < hot_.capacity()) free_.reserve(hot_.capacity());
    }
    if (!(duration >= 0.0f) || !std::isfinite(duration)) {
        Console::Error("Tweens: duration " + std::to_string(duration) + " of a tween on " +
                       Describe(target) + " is not a finite number of seconds >= 0; using 0");
        duration = 0.0f;
    }
    const uint32_t generation = cold_[index].generation;
    TweenHot& h = hot_[index];
    h = TweenHot{};
    h.duration = duration;
    const Engine* engine = Engine::TryCurrent();
    h.createdFrame = engine ? uint32_t(engine->FrameCount()) : 0u;
    h.target = target;
    h.kind = kind;
    h.ease = static_cast<uint8_t>(kDefaultEase);
    h.state = TweenState::Waiting;
    std::copy(endValue, endValue + 4, h.to);
    TweenCold& c = cold_[index];
    c = TweenCold{};
    c.generation = generation;
    ++active_;
    return {index, generation};
}

TweenHot* TweenSystem::Hot(Slot slot) {
    if (slot.generation == 0 || slot.index >= hot_.size()) return nullptr;
    if (cold_[slot.index].generation != slot.generation) return nullptr;
    TweenHot& h = hot_[slot.index];
    return h.state == TweenState::Free ? nullptr : &h;
}

const TweenHot* TweenSystem::Hot(Slot slot) const {
    return const_cast<TweenSystem*>(this)->Hot(slot);
}

TweenCold* TweenSystem::Cold(Slot slot) {
    return Hot(slot) ? &cold_[slot.index] : nullptr;
}

void TweenSystem::Release(size_t index) {
    TweenHot& h = hot_[index];
    if (h.state == TweenState::Free) return;
    h.state = TweenState::Free;
    TweenCold& c = cold_[index];
    if (++c.generation == 0) c.generation = 1;
    free_.push_back(uint32_t(index));
    --active_;
}

void TweenSystem::Kill(Slot slot) {
    if (Hot(slot)) Release(slot.index);
}

size_t TweenSystem::Kill(ObjectId target) {
    size_t n = 0;
    for (size_t i = 0; i < hot_.size(); ++i) {
        if (hot_[i].state != TweenState::Free && hot_[i].target == target) {
            Release(i);
            ++n;
        }
    }
    return n;
}

void TweenSystem::KillAll() {
    for (size_t i = 0; i < hot_.size(); ++i)
        Release(i);
}

bool TweenSystem::IsTweening(ObjectId target) const {
    for (const TweenHot& h : hot_) {
        if (h.state != TweenState::Free && h.target == target) return true;
    }
    return false;
}

void TweenSystem::Shutdown() {
    KillAll();
}

void TweenSystem::ReportFailure(size_t index, const char* what) {
    Console::Error(std::string("Tweens: a tween on ") + Describe(hot_[index].target) +
                   " threw from its setter or getter (" + what + "); it was stopped");
    Release(index);
}

void TweenSystem::Update() {
    const Engine& engine = Engine::Current();
    const float gameDt = engine.DeltaTime();
    const float realDt = engine.UnscaledDeltaTime();
    const uint32_t frame = uint32_t(engine.FrameCount());
    // Tweens created by callbacks during this pass in new slots wait for the next frame.
    const size_t n = hot_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenHot& h = hot_[i];
        try {
            if (h.state == TweenState::Running) {
                const float dt = (h.flags & detail::kTweenRealTime) ? realDt : gameDt;
                const double t = h.elapsed + dt;
                // The common case: mid-cycle, no link to check.
                if (t + kTimeSlack < h.duration && !(h.flags & detail::kTweenLinked)) {
                    if (!Object::Resolve(h.target)) {
                        Release(i);
                        continue;
                    }
                    h.elapsed = t;
                    Apply(h, float(t) / h.duration);
                    continue;
                }
                Step(i, dt);
            } else if (h.state == TweenState::Waiting) {
                // A tween created during this frame starts now but advances from the next.
                float dt = (h.flags & detail::kTweenRealTime) ? realDt : gameDt;
                if (h.createdFrame == frame) dt = 0.0f;
                Step(i, dt);
            }
        } catch (const std::exception& e) {
            ReportFailure(i, e.what());
        } catch (...) {
            ReportFailure(i, "unknown exception");
        }
    }
}

// The slow path: delays, starts, cycle ends and completion.
void TweenSystem::Step(size_t index, float dt) {
    {
        TweenHot& h = hot_[index];
        h.elapsed += dt;
        if (h.state == TweenState::Waiting) {
            if (h.elapsed < 0.0f) return;
            if (!Alive(h, cold_[index])) {
                Release(index);
                return;
            }
            if (!Begin(index)) return;
        }
    }
    TweenHot& h = hot_[index];  // callbacks may have grown the pool
    if (!Alive(h, cold_[index])) {
        Release(index);
        return;
    }
    if (h.elapsed + kTimeSlack < h.duration) {
        Apply(h, float(h.elapsed / h.duration));
        return;
    }
    // One or more cycles ended during this frame.
    int64_t cycles = std::numeric_limits<int32_t>::max();
    if (h.duration > 0.0f) {
        const double whole = std::floor((h.elapsed + kTimeSlack) / double(h.duration));
        cycles = int64_t(std::min(whole, double(std::numeric_limits<int32_t>::max())));
    }
    if (h.loopsLeft >= 0 && cycles >= h.loopsLeft) {
        NextCycles(h, h.loopsLeft - 1);
        Finish(index);
        return;
    }
    NextCycles(h, cycles);
    h.elapsed = std::max(0.0, h.elapsed - double(cycles) * double(h.duration));
    if (h.elapsed >= h.duration) h.elapsed = 0.0;
    if (h.loopsLeft > 0) h.loopsLeft -= int32_t(cycles);
    Apply(h, h.duration > 0.0f ? float(h.elapsed / h.duration) : 0.0f);
}

// The first cycle begins: read the start value, apply relative ends, tell the caller.
bool TweenSystem::Begin(size_t index) {
    TweenHot& h = hot_[index];
    TweenCold& c = cold_[index];
    h.state = TweenState::Running;
    if (c.begin) c.begin(&h.setCapture);
    if (c.get) {
        c.get(&c.getCapture, h.from);
    } else {
        std::copy(h.to, h.to + 4, h.from);
    }
    if (c.relative) {
        if (h.kind == TweenValueKind::Linear) {
            for (int k = 0; k < 4; ++k)
                h.to[k] += h.from[k];
        } else {
            Pack((Unpack(h.from) * Unpack(h.to)).Normalized(), h.to);
        }
    }
    // Endless cycles of no length (a slide over a zero offset) would never end: one will do.
    if (h.duration <= 0.0f && h.loopsLeft < 0) h.loopsLeft = 1;
    if (!c.onStart) return true;
    const detail::TweenCallFn call = c.onStart;
    auto capture = c.onStartCapture;
    const uint32_t generation = c.generation;
    const ObjectId target = h.target;
    if (!Call(call, &capture, target, "start")) {
        if (cold_[index].generation == generation) Release(index);
        return false;
    }
    // The callback may have stopped this tween or grown the pool.
    return cold_[index].generation == generation && hot_[index].state != TweenState::Free;
}

void TweenSystem::Finish(size_t index) {
    const uint32_t generation = cold_[index].generation;
    const ObjectId target = hot_[index].target;
    {
        TweenHot& h = hot_[index];
        const float* end = (h.flags & detail::kTweenReversed) ? h.from : h.to;
        detail::TweenFloats value;
        std::copy(end, end + 4, value.v);
        h.set(&h.setCapture, value);
    }
    // The setter may have stopped this tween (or grown the pool).
    if (cold_[index].generation != generation || hot_[index].state == TweenState::Free) return;
    TweenCold& c = cold_[index];
    const detail::TweenCallFn call = c.onComplete;
    auto capture = c.onCompleteCapture;
    // Released before the callback, which may start a new tween in this very slot.
    Release(index);
    if (call) Call(call, &capture, target, "completion");
}

}  // namespace platform
