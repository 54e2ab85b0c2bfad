#pragma once

#include "platform/core/Component.h"

namespace platform {

/// The one way engine services call component hooks: it checks the hook mask, keeps
/// exceptions from crossing the hook (logged with the object's name) and never touches a
/// component that is being destroyed.
struct HookCaller {
    static void TriggerEnter(Component& c, Collider& other);
    static void TriggerExit(Component& c, Collider& other);
    static void CollisionEnter(Component& c, const Collision& collision);
    static void TriggerEnter2D(Component& c, Collider2D& other);
    static bool Wants(const Component& c, uint32_t hookBit) {
        return (c.hookMask_ & hookBit) != 0 && !c.destroying_;
    }

    /// Runs `fn`; an exception is logged once and switches `c` off (its own code failed and
    /// would fail the same way next frame). `switchOff` false: `fn` runs other code on `c`'s
    /// behalf (a button's listeners), which is logged but leaves `c` on.
    template <class Fn>
    static void Guard(Component& c, const char* hook, Fn&& fn, bool switchOff = true);
    static void ReportException(Component& c, const char* hook, const char* what,
                                bool switchOff = true);

    /// The component whose hook is running on this thread (the innermost), or null; and
    /// that hook's name. Errors from engine services name it.
    static Component* Running() { return running_; }
    static const char* RunningHook() { return runningHook_; }

private:
    static inline thread_local Component* running_ = nullptr;
    static inline thread_local const char* runningHook_ = nullptr;
};

template <class Fn>
void HookCaller::Guard(Component& c, const char* hook, Fn&& fn, bool switchOff) {
    struct Running {
        Component* component;
        const char* hook;
        ~Running() {
            running_ = component;
            runningHook_ = hook;
        }
    } outer{running_, runningHook_};
    running_ = &c;
    runningHook_ = hook;
    try {
        fn();
    } catch (const std::exception& e) {
        ReportException(c, hook, e.what(), switchOff);
    } catch (...) {
        ReportException(c, hook, "unknown exception", switchOff);
    }
}

}  // namespace platform
