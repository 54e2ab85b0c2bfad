#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/core/Object.h"
#include "platform/tween/TweenValue.h"

// The scheduler's record of one tween, split into the part every frame touches and the part
// only starts, completions and builder calls touch. Callables live inline as a function
// pointer plus a copy of a small trivially copyable capture, so starting a tween never
// allocates.
namespace platform::detail {

/// Bytes a setter may capture (it is called every frame, so it stays in the hot part).
inline constexpr size_t kTweenSetterBytes = 24;
/// Bytes a getter may capture.
inline constexpr size_t kTweenGetterBytes = 24;
/// Bytes a start or completion callback may capture (room for a platform::Callback<>).
inline constexpr size_t kTweenCallbackBytes = 64;

/// Storage for a copied capture.
template <size_t N, size_t Align>
struct InlineBytes {
    /// The capture's bytes.
    alignas(Align) std::byte bytes[N];
};

/// Copies callable `fn` into `storage`; rejects callables that do not fit or own memory.
template <class F, size_t N, size_t Align>
void StoreInline(InlineBytes<N, Align>& storage, const F& fn) {
    static_assert(std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>,
                  "tween callables must be trivially copyable: capture pointers, Refs and "
                  "plain values, not std::function or strings");
    static_assert(sizeof(F) <= N, "tween callable captures too much; keep captures small");
    static_assert(alignof(F) <= Align, "tween callable capture is over-aligned");
    std::memcpy(storage.bytes, &fn, sizeof(F));
}

/// The callable stored by StoreInline.
template <class F, size_t N, size_t Align>
F& LoadInline(InlineBytes<N, Align>& storage) {
    return *std::launder(reinterpret_cast<F*>(storage.bytes));
}

/// Free: the slot is unused; Waiting: before the first cycle (delay); Running: cycling.
enum class TweenState : uint8_t { Free, Waiting, Running };

/// Bits of TweenHot::flags.
enum TweenFlags : uint8_t {
    kTweenRealTime = 1,
    kTweenReversed = 2,  // this cycle of a yoyo plays backward
    kTweenLinked = 4,    // also ends when the cold record's link is destroyed
};

/// Four packed floats, passed to setters in registers.
struct TweenFloats {
    /// x y z w, r g b a, or the float in v[0].
    float v[4];
};

/// Writes the value to the tweened property.
using TweenSetFn = void (*)(void* capture, TweenFloats value);
/// Reads the tweened property when the tween starts.
using TweenGetFn = void (*)(void* capture, float* out);
/// Readies a setter's capture when the first cycle begins (e.g. a base rotation).
using TweenBeginFn = void (*)(void* setterCapture);
/// A start or completion callback.
using TweenCallFn = void (*)(void* capture);

/// What every frame reads and writes for a tween.
struct TweenHot {
    /// Seconds into the current cycle, negative while the delay runs. Double, so that sixty
    /// float frame lengths a second still add up to the duration after minutes of play.
    double elapsed = 0.0;
    /// Seconds of one cycle.
    float duration = 0.0f;
    /// Cycles still to play, the current one included; -1 endless.
    int32_t loopsLeft = 1;
    /// Frame count (low bits) when made; a tween starts advancing in the next frame.
    uint32_t createdFrame = 0;
    /// Free, waiting or running.
    TweenState state = TweenState::Free;
    /// How from and to are interpolated.
    TweenValueKind kind = TweenValueKind::Linear;
    /// An Ease value.
    uint8_t ease = 0;
    /// A LoopType value.
    uint8_t loopType = 0;
    /// TweenFlags bits.
    uint8_t flags = 0;
    /// The object whose destruction ends the tween.
    ObjectId target;
    /// Value at the start of the current cycle.
    float from[4] = {};
    /// Value at the end of the current cycle.
    float to[4] = {};
    /// Writes the value.
    TweenSetFn set = nullptr;
    /// The setter's capture.
    InlineBytes<kTweenSetterBytes, 8> setCapture{};
};

static_assert(sizeof(TweenHot) <= 104, "keep the per-frame record small");

/// What only starts, completions and builder calls touch.
struct TweenCold {
    /// Bumped when the slot is freed, so old handles stop matching.
    uint32_t generation = 1;
    /// The end value is an offset from the start value.
    bool relative = false;
    /// A second object whose destruction ends the tween (none: only the target).
    ObjectId link;
    /// Reads the start value; null: start from the end value.
    TweenGetFn get = nullptr;
    /// Readies the setter's capture at the start; may be null.
    TweenBeginFn begin = nullptr;
    /// The getter's capture.
    InlineBytes<kTweenGetterBytes, 8> getCapture{};
    /// Called when the first cycle begins; may be null.
    TweenCallFn onStart = nullptr;
    /// Called after the final value was set; may be null.
    TweenCallFn onComplete = nullptr;
    /// OnStart's capture.
    InlineBytes<kTweenCallbackBytes, 16> onStartCapture{};
    /// OnComplete's capture.
    InlineBytes<kTweenCallbackBytes, 16> onCompleteCapture{};
};

}  // namespace platform::detail
