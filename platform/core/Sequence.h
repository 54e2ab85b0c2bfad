#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/Object.h"

namespace platform {

class Component;

/// Handle to a running sequence; stale handles are harmless.
struct SequenceHandle {
    uint32_t id = 0;
    bool IsNone() const { return id == 0; }
    friend bool operator==(SequenceHandle, SequenceHandle) = default;
};

enum class WaitKind : uint8_t { None, GameSeconds, RealSeconds, EndOfFrame, Sequence };

/// A component routine written as a C++20 coroutine:
///   platform::Sequence LabelDelay(float time) { co_await platform::WaitSeconds(time); ... }
/// Start it with Component::StartSequence. Waiting costs no allocation; the frame of the
/// coroutine is allocated once when it is created.
class Sequence {
public:
    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double waitUntil = 0.0;
        uint32_t waitFor = 0;
        ObjectId owner{};
        uint32_t id = 0;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Sequence() { Reset(); }

    /// Gives the coroutine to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// Suspends for `seconds` of game time (scaled by the time scale), at least to the next frame.
struct WaitSeconds {
    // The browser build's compiler has no parenthesised aggregate initialisation.
    constexpr explicit WaitSeconds(float s) noexcept : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Suspends for `seconds` of real time (ignores the time scale), at least to the next frame.
struct WaitRealSeconds {
    // The browser build's compiler has no parenthesised aggregate initialisation.
    constexpr explicit WaitRealSeconds(float s) noexcept : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Suspends until the end of the current frame, after the late updates.
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().waitKind = WaitKind::EndOfFrame;
    }
    void await_resume() const noexcept {}
};

/// `co_await handle` waits until that sequence has ended (at once if it already has).
struct SequenceAwaiter {
    SequenceHandle target;
    bool await_ready() const noexcept;
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().waitKind = WaitKind::Sequence;
        h.promise().waitFor = target.id;
    }
    void await_resume() const noexcept {}
};
inline SequenceAwaiter operator co_await(SequenceHandle h) {
    return {h};
}

/// `co_await Child()` starts the child under the same owner and waits for it to end.
struct ChildSequenceAwaiter {
    Sequence child;
    SequenceHandle started{};
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};
inline ChildSequenceAwaiter operator co_await(Sequence&& child) {
    return {std::move(child)};
}

}  // namespace platform
