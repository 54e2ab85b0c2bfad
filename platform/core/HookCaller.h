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

    template <class Fn>
    static void Guard(Component& c, const char* hook, Fn&& fn);
    static void ReportException(Component& c, const char* hook, const char* what);
};

template <class Fn>
void HookCaller::Guard(Component& c, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        ReportException(c, hook, e.what());
    } catch (...) {
        ReportException(c, hook, "unknown exception");
    }
}

}  // namespace platform
