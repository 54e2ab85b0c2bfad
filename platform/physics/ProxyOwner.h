#pragma once

namespace platform::physics {

struct ColliderBackend;
struct BodyBackend;

/// What a Bullet collision object stands for (its user pointer): a standalone collider, or
/// a body whose compound shape holds its solid colliders. A standalone collider attached to
/// a body (a trigger on a moving object) has both set.
struct ProxyOwner {
    ColliderBackend* collider = nullptr;
    BodyBackend* body = nullptr;
};

}  // namespace platform::physics
