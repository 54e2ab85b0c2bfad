#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

class btDispatcher;

namespace platform {

class Collider;
class Component;
struct Collision;

namespace physics {

struct ColliderBackend;
struct OverlapPair;
class LayerMatrix;

/// Turns the contact manifolds left by a step into trigger enter/exit and collision enter
/// events, by comparing the touching pairs with those of the step before, then calls the
/// hooks. All buffers are reused, so a steady world allocates nothing here.
class ContactTracker {
public:
    ContactTracker();

    /// Reads the manifolds and the overlap-only trigger pairs after a step and queues the
    /// step's events.
    void Gather(btDispatcher& dispatcher, std::span<const OverlapPair> overlaps);
    /// Calls the queued events' hooks in order, then forgets them.
    void Dispatch();
    /// Forgets pairs and queued events (engine teardown).
    void Clear();
    /// The world's layer matrix: pairs of layers that do not meet count as apart, so
    /// switching a pair off ends its contact even while Bullet keeps the old manifold.
    const LayerMatrix* layers = nullptr;

private:
    struct RawPoint {
        Vector3 point;
        Vector3 normal;  // toward collider a
        float separation = 0.0f;
    };
    struct Touch {
        ObjectId a, b;                    // a was made before b
        uint64_t orderA = 0, orderB = 0;  // their creation serials: the order events go in
        bool trigger = false;
        int32_t count = 0;
        std::array<RawPoint, 4> points{};
        Vector3 velocityA, velocityB;
    };
    enum class Kind : uint8_t { TriggerExit, TriggerEnter, CollisionEnter };
    enum class Hook : uint8_t { Enter, Exit, Collide };
    struct Event {
        Kind kind = Kind::TriggerEnter;
        Touch touch;
    };

    // A touch's key and place, sorted in its stead: a touch carries four points.
    struct SortKey {
        uint64_t a, b;
        bool trigger;
        uint32_t at;
        friend auto operator<=>(const SortKey&, const SortKey&) = default;
    };

    static bool KeyLess(const Touch& x, const Touch& y);
    static bool SameKey(const Touch& x, const Touch& y);
    Touch& Open(ColliderBackend& c0, ColliderBackend& c1, bool trigger);
    void DispatchTrigger(const Touch& t, bool enter);
    void DispatchCollision(const Touch& t);
    void Deliver(const Ref<Collider>& side, const Ref<Collider>& other, Hook hook,
                 const Collision* collision);

    std::vector<Touch> current_;
    std::vector<Touch> previous_;
    std::vector<Touch> sorted_;
    std::vector<SortKey> order_;
    std::vector<Event> events_;
    std::vector<Ref<Component>> receivers_;
    bool dispatching_ = false;
};

}  // namespace physics
}  // namespace platform
