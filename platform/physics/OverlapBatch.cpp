#include "platform/physics/OverlapBatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#include "platform/core/Prefetch.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace platform {

using physics::kOverlapLanes;
using physics::OverlapBlock;
using physics::OverlapBlockInfo;

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Room left between a covered sphere and the edge of the snapshot's, so that the bounds
// and shape tests, rounded differently for the two spheres, cannot disagree there.
constexpr float kSlack = 1e-3f;
// Entries are sorted along a Z-order curve over a grid of this many cells a side across the
// snapshot, so that a block covers a small square patch.
constexpr int kCellBits = 10;

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

uint32_t CellOf(float x, float origin, float cell) {
    const float c = std::floor((x - origin) / cell);
    return uint32_t(std::clamp(c, 0.0f, float((1 << kCellBits) - 1)));
}

// The bits of x and z interleaved.
uint32_t ZOrder(uint32_t x, uint32_t z) {
    uint32_t key = 0;
    for (int b = 0; b < kCellBits; ++b)
        key |= ((x >> b) & 1u) << (2 * b) | ((z >> b) & 1u) << (2 * b + 1);
    return key;
}

// Lane `j` of `info`: the summary of a packed block's `n` entries, for the tests that take
// or skip it whole.
void Summarize(const OverlapBlock& b, int n, OverlapBlockInfo& info, size_t j) {
    float lowMin[3], highMin[3], lowMax[3], highMax[3], segMin[3], segMax[3];
    for (int k = 0; k < 3; ++k) {
        lowMin[k] = lowMax[k] = segMin[k] = kInfinity;
        highMin[k] = highMax[k] = segMax[k] = -kInfinity;
    }
    float lowEndMax = -kInfinity, highEndMin = kInfinity, minRadius = kInfinity;
    bool upright = true;
    for (int l = 0; l < n; ++l) {
        for (int k = 0; k < 3; ++k) {
            lowMin[k] = std::min(lowMin[k], b.min[k][l]);
            highMin[k] = std::max(highMin[k], b.min[k][l]);
            lowMax[k] = std::min(lowMax[k], b.max[k][l]);
            highMax[k] = std::max(highMax[k], b.max[k][l]);
            const float end = b.a[k][l] + b.ab[k][l];
            segMin[k] = std::min({segMin[k], b.a[k][l], end});
            segMax[k] = std::max({segMax[k], b.a[k][l], end});
        }
        const float y0 = b.a[1][l], y1 = b.a[1][l] + b.ab[1][l];
        lowEndMax = std::max(lowEndMax, std::min(y0, y1));
        highEndMin = std::min(highEndMin, std::max(y0, y1));
        minRadius = std::min(minRadius, b.radius[l]);
        upright = upright && b.ab[0][l] == 0.0f && b.ab[2][l] == 0.0f;
    }
    float size = 0.0f;
    for (int k = 0; k < 3; ++k) {
        info.lowMin[k][j] = lowMin[k];
        info.highMin[k][j] = highMin[k];
        info.lowMax[k][j] = lowMax[k];
        info.highMax[k][j] = highMax[k];
        size = std::max({size, std::fabs(segMin[k]), std::fabs(segMax[k])});
    }
    info.segMin[0][j] = segMin[0];
    info.segMin[1][j] = segMin[2];
    info.segMax[0][j] = segMax[0];
    info.segMax[1][j] = segMax[2];
    info.lowEndMax[j] = lowEndMax;
    info.highEndMin[j] = highEndMin;
    info.minRadius[j] = minRadius;
    info.size[j] = size;
    info.upright[j] = upright ? -1 : 0;
    info.whole[j] = upright && n == kOverlapLanes ? -1 : 0;
}

}  // namespace

AwaySum OverlapBatch::Query(const BatchSphere& s, int32_t mask) {
    AwaySum out;
    for (Collider* c : Physics::OverlapSphere(s.center, s.radius, mask)) {
        if (&c->Owner() == s.skip) continue;
        ++out.count;
        out.away += s.radius * (s.center - c->Owner().GetTransform().Position()).Normalized();
    }
    return out;
}

const SceneObject* OverlapBatch::TopOf(const SceneObject& object) const {
    const SceneObject* o = &object;
    while (o->Parent() && o->Parent() != group_)
        o = o->Parent();
    return o->Parent() == group_ ? o : nullptr;
}

bool OverlapBatch::Current(int32_t mask, const SceneObject& group) const {
    return packed_ && group_ == &group && mask_ == mask && stamp_ == Physics::QueryStamp() &&
           clock_ == Transform::ChangeClock();
}

bool OverlapBatch::Covers(const Vector3& center, float radius) const {
    if (!(radius >= 0.0f && radius <= maxRadius_) || !Finite(center)) return false;
    return (center - center_).Magnitude() + radius <= reach_ - kSlack;
}

void OverlapBatch::Begin(const Vector3& lo, const Vector3& hi, float maxRadius, int32_t mask,
                         const SceneObject& group) {
    packed_ = false;
    lastKnown_ = false;
    blocks_.clear();
    info_.clear();
    rounds_.clear();
    others_.clear();
    under_.clear();
    group_ = &group;
    mask_ = mask;
    if (!Finite(lo) || !Finite(hi) || !(maxRadius >= 0.0f && std::isfinite(maxRadius))) return;
    // Every covered sphere lies in this one: what touches one of them touches it.
    center_ = (lo + hi) * 0.5f;
    maxRadius_ = maxRadius;
    reach_ = (hi - lo).Magnitude() * 0.5f + maxRadius + 2.0f * kSlack;
    const auto found = Physics::OverlapSphere(center_, reach_, mask);
    found_.clear();
    shapes_.clear();
    order_.clear();
    keys_.clear();
    for (size_t i = 0; i < found.size(); ++i) {
        // The packing below visits the colliders in space order, which the memory does not
        // follow: what it needs of their objects is read here, in the physics' order.
        // Each collider leads to its object, which leads to its transform and its parent:
        // three steps of pointers, each asked for a few colliders before the next needs it,
        // so that no read here waits on memory.
        if (i + 16 < found.size()) PrefetchLines(found[i + 16], 2);
        if (i + 8 < found.size()) {
            PrefetchLines(&found[i + 8]->Owner(), 3);
            Physics::PrefetchOverlapShape(*found[i + 8], false);
        }
        if (i + 4 < found.size()) {
            const SceneObject& o = found[i + 4]->Owner();
            PrefetchLines(&o.GetTransform(), 4);
            if (o.Parent()) PrefetchLines(o.Parent(), 3);
            Physics::PrefetchOverlapShape(*found[i + 4], true);
        }
        Collider* c = found[i];
        OverlapShape s;
        if (!Physics::GetOverlapShape(*c, s)) continue;
        if (!s.round) {
            const SceneObject& owner = c->Owner();
            under_.push_back({TopOf(owner), ~int32_t(others_.size())});
            others_.push_back(
                {c, &owner, s.boundsMin, s.boundsMax, owner.GetTransform().Position()});
            continue;
        }
        order_.push_back(uint32_t(found_.size()));
        const SceneObject& owner = c->Owner();
        const Transform& t = owner.GetTransform();
        found_.push_back({&owner, &t, TopOf(owner), t.Position()});
        shapes_.push_back(s);
        const float cell = 2.0f * reach_ / float(1 << kCellBits);
        keys_.push_back(ZOrder(CellOf(s.a.x, center_.x - reach_, cell),
                               CellOf(s.a.z, center_.z - reach_, cell)));
    }
    // Neighbours in space share blocks; ties keep the physics' order, so every build packs
    // the same way.
    std::sort(order_.begin(), order_.end(), [&](uint32_t x, uint32_t y) {
        return keys_[x] != keys_[y] ? keys_[x] < keys_[y] : x < y;
    });
    for (const uint32_t f : order_) {
        const OverlapShape& s = shapes_[f];
        const Found& at = found_[f];
        const Vector3 pos = at.pos;
        const size_t i = rounds_.size();
        under_.push_back({at.top, int32_t(i)});
        rounds_.push_back({at.owner, at.transform, s.boundsMin.x});
        if (i % kOverlapLanes == 0) {
            OverlapBlock& fresh = blocks_.emplace_back();
            std::fill(std::begin(fresh.min[0]), std::end(fresh.min[0]), kInfinity);
        }
        OverlapBlock& b = blocks_.back();
        const size_t l = i % kOverlapLanes;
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
    scratch_.resize(2 * (blocks_.size() + kOverlapLanes));
    for (size_t k = 0; k < blocks_.size(); ++k) {
        if (k % kOverlapLanes == 0) {
            OverlapBlockInfo& fresh = info_.emplace_back();
            for (auto& lane : fresh.lowMin)
                std::fill(std::begin(lane), std::end(lane), kInfinity);
        }
        const size_t n = std::min<size_t>(kOverlapLanes, rounds_.size() - k * kOverlapLanes);
        Summarize(blocks_[k], int(n), info_.back(), k % kOverlapLanes);
    }
    std::sort(under_.begin(), under_.end(), [](const Under& x, const Under& y) {
        return x.top != y.top ? std::less<>()(x.top, y.top) : x.entry < y.entry;
    });
    stamp_ = Physics::QueryStamp();
    clock_ = Transform::ChangeClock();
    packed_ = true;
}

void OverlapBatch::Refresh(const SceneObject* top) {
    for (const Under& u : EntriesUnder(top)) {
        if (u.entry < 0) {
            Other& o = others_[size_t(~u.entry)];
            o.pos = o.owner->GetTransform().Position();
            continue;
        }
        const auto i = size_t(u.entry);
        const Vector3 p = rounds_[i].transform->Position();
        OverlapBlock& b = blocks_[i / kOverlapLanes];
        b.pos[0][i % kOverlapLanes] = p.x;
        b.pos[1][i % kOverlapLanes] = p.y;
        b.pos[2][i % kOverlapLanes] = p.z;
    }
}

void OverlapBatch::Place(Transform& t, const Vector3& position, const Quaternion& rotation) {
    // A collider gone since (even one destroyed at once) moves the stamp: the snapshot's
    // pointers to it are not followed again.
    const bool current =
        packed_ && clock_ == Transform::ChangeClock() && stamp_ == Physics::QueryStamp();
    SetPose(t, position, rotation);
    if (!current) return;
    // Only this write happened since the snapshot was current: it moved what lies under
    // `t`, all of it under the same child of the group. Elsewhere the snapshot stays stale
    // until the next Begin.
    const SceneObject* top = TopOf(t.Owner());
    if (!top) return;
    Refresh(top);
    clock_ = Transform::ChangeClock();
}

// Transform::SetPositionAndRotation's writes in its order of operations, with the parent's
// inverse kept while the parent's matrix stays the same to the bit: a group's members share
// their parent, and inverting its matrix for each was a good part of their move.
void OverlapBatch::SetPose(Transform& t, const Vector3& position, const Quaternion& rotation) {
    const Transform* p = t.Parent();
    if (!p) {
        t.SetPositionAndRotation(position, rotation);
        return;
    }
    t.LocalRotation(Quaternion::Inverse(p->Rotation()) * rotation);
    const Matrix4x4 m = p->LocalToWorld();
    if (!inverseKnown_ || std::memcmp(m.m, parentMatrix_.m, sizeof m.m) != 0) {
        parentMatrix_ = m;
        parentInverse_ = m.Inverse();
        inverseKnown_ = true;
    }
    t.LocalPosition(parentInverse_.MultiplyPoint3x4(position));
}

// The entries under the skipped object's child of the group.
std::span<const OverlapBatch::Under> OverlapBatch::EntriesOf(const SceneObject* skip) {
    if (!skip) return {};
    return EntriesUnder(TopOf(*skip));
}

// The entries under a child of the group. A member asks twice in a row, for its sum and
// for its move: the second answer is the first one kept.
std::span<const OverlapBatch::Under> OverlapBatch::EntriesUnder(const SceneObject* top) {
    if (top == lastTop_ && lastKnown_) return {under_.data() + lastFirst_, lastCount_};
    const auto [first, last] = std::equal_range(
        under_.begin(), under_.end(), Under{top, 0},
        [](const Under& x, const Under& y) { return std::less<>()(x.top, y.top); });
    lastTop_ = top;
    lastFirst_ = size_t(first - under_.begin());
    lastCount_ = size_t(last - first);
    lastKnown_ = true;
    // From a pointer and a size: the browser build's span takes no iterators.
    return {under_.data() + lastFirst_, lastCount_};
}

// Takes the skipped object's spheres and capsules out of the lanes (out) or back in.
void OverlapBatch::Exclude(std::span<const Under> entries, const SceneObject* skip, bool out) {
    const size_t last = blocks_.size() - 1;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->entry < 0 || rounds_[size_t(it->entry)].owner != skip) continue;
        const auto i = size_t(it->entry);
        const size_t k = i / kOverlapLanes;
        blocks_[k].min[0][i % kOverlapLanes] = out ? kInfinity : rounds_[i].minX;
        // Taken whole again once back, where it was before.
        OverlapBlockInfo& info = info_[k / kOverlapLanes];
        const bool full = k < last || rounds_.size() % kOverlapLanes == 0;
        info.whole[k % kOverlapLanes] = !out && full && info.upright[k % kOverlapLanes] ? -1 : 0;
    }
}

AwaySum OverlapBatch::Overlap(const BatchSphere& sphere) {
    if (!packed_ || stamp_ != Physics::QueryStamp() || clock_ != Transform::ChangeClock() ||
        !Covers(sphere.center, sphere.radius))
        return Query(sphere, mask_);
    return Sum(sphere);
}

AwaySum OverlapBatch::Sum(const BatchSphere& sphere) {
    const Vector3& center = sphere.center;
    const float radius = sphere.radius;
    physics::OverlapSphere s;
    const float c[3] = {center.x, center.y, center.z};
    for (int k = 0; k < 3; ++k) {
        s.lo[k] = c[k] - radius;
        s.hi[k] = c[k] + radius;
        s.c[k] = c[k];
    }
    s.r = radius;
    physics::OverlapLaneSums sums;
    const std::span<const Under> skipped = EntriesOf(sphere.skip);
    Exclude(skipped, sphere.skip, true);
    physics::AccumulateOverlaps(blocks_.data(), info_.data(), blocks_.size(), s, scratch_.data(),
                                sums, lanes);
    Exclude(skipped, sphere.skip, false);

    AwaySum out;
    float total[3];
    for (int l = 0; l < kOverlapLanes; ++l)
        out.count += sums.count[l];
    // A fixed pairwise order, whatever width the lanes ran at.
    for (int k = 0; k < 3; ++k) {
        float half[8];
        for (int l = 0; l < 8; ++l)
            half[l] = sums.sum[k][l] + sums.sum[k][l + 8];
        total[k] = half[0] + half[4];
        for (int l = 1; l < 4; ++l)
            total[k] += half[l] + half[l + 4];
    }
    Vector3 others = Vector3::Zero();
    for (const Other& o : others_) {
        if (o.owner == sphere.skip) continue;
        if (!(o.min.x <= center.x + radius && o.max.x >= center.x - radius &&
              o.min.y <= center.y + radius && o.max.y >= center.y - radius &&
              o.min.z <= center.z + radius && o.max.z >= center.z - radius))
            continue;
        if (!Physics::OverlapSphereTouches(*o.collider, center, radius)) continue;
        ++out.count;
        others += radius * (center - o.pos).Normalized();
    }
    out.away = Vector3(total[0], total[1], total[2]) + others;
    return out;
}

}  // namespace platform
