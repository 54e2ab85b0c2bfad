#include "game/crew/CrewNeighbours.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON)
#include <arm_neon.h>
#endif

#include "game/crew/CrewController.h"
#include "game/crew/PathFollower.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace Korvane {

using platform::Vector3;

namespace {

using Lanes = float __attribute__((vector_size(16)));
using Mask = int32_t __attribute__((vector_size(16)));

inline Lanes Splat(float x) {
    return Lanes{x, x, x, x};
}

// Correctly rounded, like std::sqrt, so each lane's term is the one the query path adds.
inline Lanes Sqrt(Lanes x) {
#if defined(__SSE2__)
    return Lanes(_mm_sqrt_ps(__m128(x)));
#elif defined(__ARM_NEON) && defined(__aarch64__)
    return Lanes(vsqrtq_f32(float32x4_t(x)));
#else
    return Lanes{std::sqrt(x[0]), std::sqrt(x[1]), std::sqrt(x[2]), std::sqrt(x[3])};
#endif
}

inline bool Any(Mask m) {
#if defined(__SSE2__)
    return _mm_movemask_ps(_mm_castsi128_ps(__m128i(m))) != 0;
#else
    return (m[0] | m[1] | m[2] | m[3]) != 0;
#endif
}

inline Lanes Select(Mask m, Lanes yes, Lanes no) {
    return Lanes((m & Mask(yes)) | (~m & Mask(no)));
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Room left between a covered sphere and the edge of the packed one, so that the bounds
// and shape tests, rounded differently for the two spheres, cannot disagree there.
constexpr float kSlack = 1e-3f;

}  // namespace

int CrewNeighbours::Query(const Vector3& center, float radius, int32_t mask,
                          const platform::SceneObject* skip, Vector3& push) {
    int count = 0;
    for (platform::Collider* c : platform::Physics::OverlapSphere(center, radius, mask)) {
        if (&c->Owner() == skip) continue;
        ++count;
        push += radius * (center - c->Owner().GetTransform().Position()).Normalized();
    }
    return count;
}

const platform::SceneObject* CrewNeighbours::TopOf(const platform::SceneObject& object,
                                                   const platform::SceneObject& crew) {
    const platform::SceneObject* o = &object;
    while (o->Parent() && o->Parent() != &crew)
        o = o->Parent();
    return o->Parent() == &crew ? o : nullptr;
}

bool CrewNeighbours::Current(const CrewController& crew, int32_t mask) const {
    return packed_ && crew_ == &crew.Owner() && mask_ == mask &&
           stamp_ == platform::Physics::QueryStamp() &&
           clock_ == platform::Transform::ChangeClock();
}

bool CrewNeighbours::Covers(const Vector3& center, float radius) const {
    if (!(radius >= 0.0f && radius <= kReach) || !Finite(center)) return false;
    return (center - center_).Magnitude() + radius <= reach_ - kSlack;
}

void CrewNeighbours::Pack(const CrewController& crew, int32_t mask) {
    packed_ = false;
    blocks_.clear();
    rounds_.clear();
    others_.clear();
    under_.clear();
    const platform::SceneObject& crewObject = crew.Owner();
    // The followers' spheres, each within kReach of its centre, lie in one sphere around
    // their bounds: what touches a follower's touches that one.
    Vector3 lo, hi;
    bool any = false;
    for (const auto& ref : crew.GetGuys()) {
        const PathFollower* guy = ref.Get();
        if (!guy) continue;
        const Vector3 p = guy->GetTransform().Position();
        if (!Finite(p)) return;
        lo = any ? Vector3::Min(lo, p) : p;
        hi = any ? Vector3::Max(hi, p) : p;
        any = true;
    }
    if (!any) return;
    center_ = (lo + hi) * 0.5f;
    reach_ = (hi - lo).Magnitude() * 0.5f + kReach + 2.0f * kSlack;
    const auto found = platform::Physics::OverlapSphere(center_, reach_, mask);
    found_.assign(found.begin(), found.end());

    for (platform::Collider* c : found_) {
        platform::OverlapShape s;
        if (!platform::Physics::GetOverlapShape(*c, s)) continue;
        const platform::SceneObject& owner = c->Owner();
        const platform::Transform& t = owner.GetTransform();
        const Vector3 pos = t.Position();
        const platform::SceneObject* top = TopOf(owner, crewObject);
        if (!s.round) {
            under_.push_back({top, ~int32_t(others_.size())});
            others_.push_back({c, &owner, s.boundsMin, s.boundsMax, pos});
            continue;
        }
        const size_t i = rounds_.size();
        under_.push_back({top, int32_t(i)});
        rounds_.push_back({&owner, &t});
        if (i % 4 == 0) {
            Block& b = blocks_.emplace_back();
            // Padding lanes are never live; their values only need to be harmless.
            for (int k = 0; k < 3; ++k)
                b.min[k] = b.max[k] = b.a[k] = b.ab[k] = b.pos[k] = Splat(0.0f);
            b.len2 = b.radius = Splat(0.0f);
            b.live = Mask{0, 0, 0, 0};
        }
        Block& b = blocks_.back();
        const size_t l = i % 4;
        const float mn[3] = {s.boundsMin.x, s.boundsMin.y, s.boundsMin.z};
        const float mx[3] = {s.boundsMax.x, s.boundsMax.y, s.boundsMax.z};
        const float a[3] = {s.a.x, s.a.y, s.a.z};
        const float e[3] = {s.b.x, s.b.y, s.b.z};
        const float p[3] = {pos.x, pos.y, pos.z};
        // The segment as the physics' own test forms it, in the same order of operations.
        float len2 = 0.0f;
        for (int k = 0; k < 3; ++k) {
            b.min[k][l] = mn[k];
            b.max[k][l] = mx[k];
            b.a[k][l] = a[k];
            b.ab[k][l] = e[k] - a[k];
            len2 += b.ab[k][l] * b.ab[k][l];
            b.pos[k][l] = p[k];
        }
        b.len2[l] = len2;
        b.radius[l] = s.radius;
        b.live[l] = -1;
    }
    std::sort(under_.begin(), under_.end(), [](const Under& x, const Under& y) {
        return x.top != y.top ? std::less<>()(x.top, y.top) : x.entry < y.entry;
    });
    crew_ = &crewObject;
    mask_ = mask;
    stamp_ = platform::Physics::QueryStamp();
    clock_ = platform::Transform::ChangeClock();
    packed_ = true;
}

void CrewNeighbours::Refresh(const platform::SceneObject* top) {
    auto it = std::lower_bound(under_.begin(), under_.end(), top,
                               [](const Under& u, auto* key) { return std::less<>()(u.top, key); });
    for (; it != under_.end() && it->top == top; ++it) {
        if (it->entry < 0) {
            Other& o = others_[size_t(~it->entry)];
            o.pos = o.owner->GetTransform().Position();
            continue;
        }
        const auto i = size_t(it->entry);
        const Vector3 p = rounds_[i].transform->Position();
        Block& b = blocks_[i / 4];
        b.pos[0][i % 4] = p.x;
        b.pos[1][i % 4] = p.y;
        b.pos[2][i % 4] = p.z;
    }
}

void CrewNeighbours::Place(const CrewController& crew, platform::Transform& t,
                           const Vector3& position, const platform::Quaternion& rotation) {
    const bool current =
        packed_ && crew_ == &crew.Owner() && clock_ == platform::Transform::ChangeClock();
    t.SetPositionAndRotation(position, rotation);
    if (!current) return;
    // Only this write happened since the snapshot was current: it moved what lies under
    // `t`, all of it under the same object below the crew. Elsewhere the snapshot stays
    // stale and is packed again when next asked.
    const platform::SceneObject* top = TopOf(t.Owner(), *crew_);
    if (!top) return;
    Refresh(top);
    clock_ = platform::Transform::ChangeClock();
}

int CrewNeighbours::Sum(const CrewController& crew, const Vector3& center, float radius,
                        int32_t mask, const platform::SceneObject* skip, Vector3& push) {
    if (!snapshot) return Query(center, radius, mask, skip, push);
    if (!Current(crew, mask)) Pack(crew, mask);
    if (!packed_ || !Covers(center, radius)) return Query(center, radius, mask, skip, push);

    // The skipped object's spheres and capsules sit out this sum.
    auto first = under_.end();
    if (skip) {
        const platform::SceneObject* top = TopOf(*skip, *crew_);
        first = std::lower_bound(under_.begin(), under_.end(), top,
                                 [](const Under& u, auto* k) { return std::less<>()(u.top, k); });
    }
    auto each = [&](auto&& fn) {
        for (auto it = first; it != under_.end() && it->top == first->top; ++it) {
            if (it->entry >= 0 && rounds_[size_t(it->entry)].owner == skip) fn(size_t(it->entry));
        }
    };
    each([&](size_t i) { blocks_[i / 4].live[i % 4] = 0; });

    // The bounds test and the segment test of the physics query, lane by lane.
    const Lanes lo[3] = {Splat(center.x - radius), Splat(center.y - radius),
                         Splat(center.z - radius)};
    const Lanes hi[3] = {Splat(center.x + radius), Splat(center.y + radius),
                         Splat(center.z + radius)};
    const Lanes c[3] = {Splat(center.x), Splat(center.y), Splat(center.z)};
    const Lanes r = Splat(radius), zero = Splat(0.0f), one = Splat(1.0f);
    Lanes sum[3] = {zero, zero, zero};
    Mask counted = Mask{0, 0, 0, 0};
    for (const Block& b : blocks_) {
        Mask in = b.live & (b.min[0] <= hi[0]) & (b.max[0] >= lo[0]) & (b.min[2] <= hi[2]) &
                  (b.max[2] >= lo[2]) & (b.min[1] <= hi[1]) & (b.max[1] >= lo[1]);
        const Lanes ap0 = c[0] - b.a[0], ap1 = c[1] - b.a[1], ap2 = c[2] - b.a[2];
        const Lanes dot = ap0 * b.ab[0] + ap1 * b.ab[1] + ap2 * b.ab[2];
        // The clamped dot / len2 (0 for a sphere). The quotient is only needed strictly
        // between the ends: a dot at or below 0 clamps to 0 and one at or above len2 to 1,
        // as the rounded quotient would. A crowd's spheres sit below their capsules' lower
        // ends, so the division is rarely done.
        const Mask capsule = b.len2 > zero;
        const Mask between = capsule & (dot > zero) & (dot < b.len2);
        Lanes t = Select(capsule & (dot >= b.len2), one, zero);
        if (Any(between)) {
            const Lanes q = dot / Select(capsule, b.len2, one);
            t = Select(between, Select(one < q, one, q), t);
        }
        const Lanes d0 = ap0 - b.ab[0] * t, d1 = ap1 - b.ab[1] * t, d2 = ap2 - b.ab[2] * t;
        const Lanes reach = r + b.radius;
        in &= (d0 * d0 + d1 * d1 + d2 * d2) <= reach * reach;
        // Vector3::Normalized of centre minus position, scaled by the radius: one division
        // (radius over length) in place of three, which rounds each term a little
        // differently; the divider is what the loop waits on.
        const Lanes x = c[0] - b.pos[0], y = c[1] - b.pos[1], z = c[2] - b.pos[2];
        const Lanes mag = Sqrt(x * x + y * y + z * z);
        const Mask add = in & (mag > Splat(1e-5f));
        const Lanes scale = Select(add, r / Select(add, mag, one), zero);
        sum[0] += x * scale;
        sum[1] += y * scale;
        sum[2] += z * scale;
        counted -= in;
    }
    each([&](size_t i) { blocks_[i / 4].live[i % 4] = -1; });

    int count = counted[0] + counted[1] + counted[2] + counted[3];
    Vector3 total(sum[0][0] + sum[0][1] + sum[0][2] + sum[0][3],
                  sum[1][0] + sum[1][1] + sum[1][2] + sum[1][3],
                  sum[2][0] + sum[2][1] + sum[2][2] + sum[2][3]);
    for (const Other& o : others_) {
        if (o.owner == skip) continue;
        if (!(o.min.x <= center.x + radius && o.max.x >= center.x - radius &&
              o.min.y <= center.y + radius && o.max.y >= center.y - radius &&
              o.min.z <= center.z + radius && o.max.z >= center.z - radius))
            continue;
        if (!platform::Physics::OverlapSphereTouches(*o.collider, center, radius)) continue;
        ++count;
        total += radius * (center - o.pos).Normalized();
    }
    push += total;
    return count;
}

}  // namespace Korvane
