/*
 * Counts the colliders that touch a sphere and sums a push away from each one's owner. Sum answers
 * from a snapshot of the colliders around the whole crew, which Pack builds with one physics
 * query: spheres and capsules go into lane blocks for vector code, other shapes into a plain list.
 * The snapshot holds only while the physics stamp and the transform clock stay unchanged, so
 * followers write their poses through Place, which patches the moved positions and takes over the
 * new clock. Whatever the snapshot cannot answer goes to Query, which asks the physics directly.
 */
#include "game/crew/CrewNeighbours.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define CREW_NEIGHBOURS_WIDE 1
#include <immintrin.h>
#elif defined(__SSE2__)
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

// The loop four lanes at a time: SSE, NEON, or plain vectors.
namespace narrow {
using V = float __attribute__((vector_size(16)));
using M = int32_t __attribute__((vector_size(16)));
constexpr int kW = 4;

// Copying through memcpy puts no alignment demand on `p` and breaks no aliasing rule.
inline V Load(const float* p) {
    V v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}
// Correctly rounded, like std::sqrt: the lengths are the ones the query path divides by.
inline V Sqrt(V x) {
#if defined(__SSE2__)
    return V(_mm_sqrt_ps(__m128(x)));
#elif defined(__ARM_NEON) && defined(__aarch64__)
    return V(vsqrtq_f32(float32x4_t(x)));
#else
    return V{std::sqrt(x[0]), std::sqrt(x[1]), std::sqrt(x[2]), std::sqrt(x[3])};
#endif
}
// Reads the top bit of each lane, which is enough for comparison results: their lanes are either
// all ones or all zeros.
inline bool Any(M m) {
#if defined(__SSE2__)
    return _mm_movemask_ps(_mm_castsi128_ps(__m128i(m))) != 0;
#else
    return (m[0] | m[1] | m[2] | m[3]) != 0;
#endif
}

#include "game/crew/CrewNeighboursLoop.inl"
}  // namespace narrow

#if CREW_NEIGHBOURS_WIDE
// The same loop eight lanes at a time, on machines that have AVX (without FMA, whose
// fused rounding would give other sums than the narrow loop's).
#pragma GCC push_options
#pragma GCC target("avx")
namespace wide {
using V = float __attribute__((vector_size(32)));
using M = int32_t __attribute__((vector_size(32)));
constexpr int kW = 8;

inline V Load(const float* p) {
    V v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}
inline V Sqrt(V x) {
    return V(_mm256_sqrt_ps(__m256(x)));
}
inline bool Any(M m) {
    return _mm256_movemask_ps(_mm256_castsi256_ps(__m256i(m))) != 0;
}

#include "game/crew/CrewNeighboursLoop.inl"
}  // namespace wide
#pragma GCC pop_options
#endif

// Takes the eight-lane loop only if the caller asks for it and the processor has AVX. The
// processor is asked once and the answer is kept.
void Accumulate(const CrewNeighbours::Block* blocks, const uint8_t* upright, size_t count,
                const CrewNeighbours::Sphere& s, CrewNeighbours::LaneSums& out, bool eight) {
#if CREW_NEIGHBOURS_WIDE
    static const bool avx = __builtin_cpu_supports("avx");
    if (eight && avx) return wide::Accumulate(blocks, upright, count, s, out);
#else
    (void)eight;
#endif
    narrow::Accumulate(blocks, upright, count, s, out);
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Room left between a covered sphere and the edge of the packed one, so that the bounds
// and shape tests, rounded differently for the two spheres, cannot disagree there.
constexpr float kSlack = 1e-3f;

}  // namespace

// Each collider adds a vector of length `radius`, pointing from its owner's position to the
// centre: an owner at the origin and a centre at (1, 0, 0) with radius 0.5 add (0.5, 0, 0).
// Colliders are counted, not objects, so an owner with two pushes twice. `push` is added to, never
// reset.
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

// Climbs to the direct child of the crew that holds `object`, which may be `object` itself. The
// crew object and everything outside it give null.
const platform::SceneObject* CrewNeighbours::TopOf(const platform::SceneObject& object,
                                                   const platform::SceneObject& crew) {
    const platform::SceneObject* o = &object;
    while (o->Parent() && o->Parent() != &crew)
        o = o->Parent();
    return o->Parent() == &crew ? o : nullptr;
}

// Any transform change that did not go through Place moves the clock on and makes the snapshot
// stale, whichever object it concerned.
bool CrewNeighbours::Current(const CrewController& crew, int32_t mask) const {
    return packed_ && crew_ == &crew.Owner() && mask_ == mask &&
           stamp_ == platform::Physics::QueryStamp() &&
           clock_ == platform::Transform::ChangeClock();
}

// The negated comparison also turns away a NaN radius. The sphere is covered if its farthest point
// from center_ stays inside the packed sphere by the slack.
bool CrewNeighbours::Covers(const Vector3& center, float radius) const {
    if (!(radius >= 0.0f && radius <= kReach) || !Finite(center)) return false;
    return (center - center_).Magnitude() + radius <= reach_ - kSlack;
}

// Clears packed_ first, so that leaving early, for an empty crew or a position that is not finite,
// sends Sum to Query.
void CrewNeighbours::Pack(const CrewController& crew, int32_t mask) {
    packed_ = false;
    blocks_.clear();
    upright_.clear();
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
    // Bounds with a diagonal of 2 give 1 + kReach + 0.002. A follower in a corner needs 1 +
    // kReach, and Covers takes off 0.001, which leaves another 0.001 for rounding.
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
            // The complement marks an index into others_ and keeps index 0 distinct: 0 becomes -1
            // and 2 becomes -3, while entries for rounds_ stay at zero or above.
            under_.push_back({top, ~int32_t(others_.size())});
            others_.push_back({c, &owner, s.boundsMin, s.boundsMax, pos});
            continue;
        }
        const size_t i = rounds_.size();
        under_.push_back({top, int32_t(i)});
        rounds_.push_back({&owner, &t, s.boundsMin.x});
        if (i % kLanes == 0) {
            Block& fresh = blocks_.emplace_back();
            // Lanes that no shape fills keep a lower bound of infinity, the same mark Sum uses to
            // keep the skipped object out.
            std::fill(std::begin(fresh.min[0]), std::end(fresh.min[0]), kInfinity);
        }
        Block& b = blocks_.back();
        const size_t l = i % kLanes;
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
    }
    for (const Block& b : blocks_) {
        // A block counts as upright if none of its segments extends in x or z; a sphere, whose two
        // ends coincide, meets this too.
        bool upright = true;
        for (int l = 0; l < kLanes; ++l)
            upright = upright && b.ab[0][l] == 0.0f && b.ab[2][l] == 0.0f;
        upright_.push_back(upright);
    }
    // Groups the entries by their object below the crew, so that Refresh and Sum can find a group
    // by binary search. std::less gives unrelated pointers a total order, which the plain operator
    // does not promise; the searches must use the same order.
    std::sort(under_.begin(), under_.end(), [](const Under& x, const Under& y) {
        return x.top != y.top ? std::less<>()(x.top, y.top) : x.entry < y.entry;
    });
    // The key is recorded last, once everything has been read, and packed_ is set only when the
    // snapshot is complete.
    crew_ = &crewObject;
    mask_ = mask;
    stamp_ = platform::Physics::QueryStamp();
    clock_ = platform::Transform::ChangeClock();
    packed_ = true;
}

// Rereads only the owner positions, which give the push its direction; bounds and segments stay as
// packed. An object with no entries changes nothing.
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
        Block& b = blocks_[i / kLanes];
        b.pos[0][i % kLanes] = p.x;
        b.pos[1][i % kLanes] = p.y;
        b.pos[2][i % kLanes] = p.z;
    }
}

void CrewNeighbours::Place(const CrewController& crew, platform::Transform& t,
                           const Vector3& position, const platform::Quaternion& rotation) {
    // A collider gone since (even one destroyed at once) moves the stamp: the snapshot's
    // pointers to it are not followed again.
    const bool current = packed_ && crew_ == &crew.Owner() &&
                         clock_ == platform::Transform::ChangeClock() &&
                         stamp_ == platform::Physics::QueryStamp();
    // The check has to come before this write, because the write itself moves the clock. The mask
    // plays no part, since moved positions are patched the same way for any mask.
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

// Gives the count and the push for one sphere, adding to `push` as Query does. A stale snapshot is
// packed again here, so the first call after a foreign transform change pays for a full query and
// later ones reuse it.
int CrewNeighbours::Sum(const CrewController& crew, const Vector3& center, float radius,
                        int32_t mask, const platform::SceneObject* skip, Vector3& push) {
    if (!snapshot) return Query(center, radius, mask, skip, push);
    if (!Current(crew, mask)) Pack(crew, mask);
    if (!packed_ || !Covers(center, radius)) return Query(center, radius, mask, skip, push);

    // The skipped object's spheres and capsules sit out this sum.
    auto first = under_.end();
    // Without a skipped object `first` stays at the end and `each` visits nothing. If the object's
    // group has no entries, the search lands on the next group, where no owner matches.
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
    // Blanks the skipped owner's lanes for this one sum. The restore after Accumulate must always
    // run, or these shapes would be missing from later sums on the same snapshot.
    each([&](size_t i) { blocks_[i / kLanes].min[0][i % kLanes] = kInfinity; });
    Sphere s;
    const float c[3] = {center.x, center.y, center.z};
    for (int k = 0; k < 3; ++k) {
        s.lo[k] = c[k] - radius;
        s.hi[k] = c[k] + radius;
        s.c[k] = c[k];
    }
    s.r = radius;
    LaneSums lanes;
    Accumulate(blocks_.data(), upright_.data(), blocks_.size(), s, lanes, wide);
    each([&](size_t i) { blocks_[i / kLanes].min[0][i % kLanes] = rounds_[i].minX; });

    int count = 0;
    float total[3] = {0.0f, 0.0f, 0.0f};
    for (int l = 0; l < kLanes; ++l)
        count += lanes.count[l];
    for (int k = 0; k < 3; ++k) {
        // Adds lane l to lane l + 4, then the four pairs in order. Float addition depends on its
        // order, so another grouping could change the last bits of the push.
        total[k] = lanes.sum[k][0] + lanes.sum[k][4];
        for (int l = 1; l < 4; ++l)
            total[k] += lanes.sum[k][l] + lanes.sum[k][l + 4];
    }
    Vector3 others = Vector3::Zero();
    for (const Other& o : others_) {
        if (o.owner == skip) continue;
        // A cheap bounds test ahead of the exact one. Touching counts: a box from x = 1 to 2
        // passes for a sphere of radius 1 at x = 0. The negated form drops a comparison with NaN.
        if (!(o.min.x <= center.x + radius && o.max.x >= center.x - radius &&
              o.min.y <= center.y + radius && o.max.y >= center.y - radius &&
              o.min.z <= center.z + radius && o.max.z >= center.z - radius))
            continue;
        // The physics decides the exact contact for shapes that are not round, so the snapshot
        // only saves the search for them.
        if (!platform::Physics::OverlapSphereTouches(*o.collider, center, radius)) continue;
        ++count;
        others += radius * (center - o.pos).Normalized();
    }
    push += Vector3(total[0], total[1], total[2]) + others;
    return count;
}

}  // namespace Korvane
