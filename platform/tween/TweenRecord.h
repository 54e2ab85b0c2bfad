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

template <size_t N, size_t Align>
struct InlineBytes {
    alignas(Align) std::byte bytes[N];
};

template <class F, size_t N, size_t Align>
void StoreInline(InlineBytes<N, Align>& storage, const F& fn) {
    static_assert(std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>,
                  "tween callables must be trivially copyable: capture pointers, Refs and "
                  "plain values, not std::function or strings");
    static_assert(sizeof(F) <= N, "tween callable captures too much; keep captures small");
    static_assert(alignof(F) <= Align, "tween callable capture is over-aligned");
    std::memcpy(storage.bytes, &fn, sizeof(F));
}

template <class F, size_t N, size_t Align>
F& LoadInline(InlineBytes<N, Align>& storage) {
    return *std::launder(reinterpret_cast<F*>(storage.bytes));
}

enum class TweenState : uint8_t { Free, Waiting, Running };

enum TweenFlags : uint8_t {
    kTweenRealTime = 1,
    kTweenReversed = 2,  // this cycle of a yoyo plays backward
    kTweenLinked = 4,    // also ends when the cold record's link is destroyed
};

/// Four packed floats, passed to setters in registers.
struct TweenFloats {
    float v[4];
};

using TweenSetFn = void (*)(void* capture, TweenFloats value);
using TweenGetFn = void (*)(void* capture, float* out);
using TweenBeginFn = void (*)(void* setterCapture);
using TweenCallFn = void (*)(void* capture);

struct TweenHot {
    // Seconds into the current cycle, negative while the delay runs. Double, so that sixty
    // float frame lengths a second still add up to the duration after minutes of play.
    double elapsed = 0.0;
    float duration = 0.0f;      // seconds of one cycle
    int32_t loopsLeft = 1;      // cycles still to play, the current one included; -1 endless
    uint32_t createdFrame = 0;  // low bits of the frame count, read while waiting
    TweenState state = TweenState::Free;
    TweenValueKind kind = TweenValueKind::Linear;
    uint8_t ease = 0;
    uint8_t loopType = 0;
    uint8_t flags = 0;
    ObjectId target;
    float from[4] = {};
    float to[4] = {};
    TweenSetFn set = nullptr;
    InlineBytes<kTweenSetterBytes, 8> setCapture{};
};

static_assert(sizeof(TweenHot) <= 104, "keep the per-frame record small");

struct TweenCold {
    uint32_t generation = 1;
    bool relative = false;
    ObjectId link;
    TweenGetFn get = nullptr;
    TweenBeginFn begin = nullptr;
    InlineBytes<kTweenGetterBytes, 8> getCapture{};
    TweenCallFn onStart = nullptr;
    TweenCallFn onComplete = nullptr;
    InlineBytes<kTweenCallbackBytes, 16> onStartCapture{};
    InlineBytes<kTweenCallbackBytes, 16> onCompleteCapture{};
};

}  // namespace platform::detail
