#pragma once

#include <cstdint>

namespace platform::hooks {

/// One bit per lifecycle hook; a component type's mask holds the hooks it overrides.
enum : uint32_t {
    kCreate = 1u << 0,
    kEnable = 1u << 1,
    kStart = 1u << 2,
    kUpdate = 1u << 3,
    kPhysicsStep = 1u << 4,
    kLateUpdate = 1u << 5,
    kTriggerEnter = 1u << 6,
    kTriggerExit = 1u << 7,
    kCollisionEnter = 1u << 8,
    kTriggerEnter2D = 1u << 9,
    kDisable = 1u << 10,
    kDestroy = 1u << 11,
    kAppPause = 1u << 12,
    kAppQuit = 1u << 13,
};

}  // namespace platform::hooks
