#include "platform/physics/QueryIndex.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/ColliderBackend.h"
#include "platform/physics/Layers.h"
#include "platform/physics/ShapeTests.h"

namespace platform::physics {
namespace {

// Colliders wider than this (floors, whole track pieces) would make every tree node around
// them huge; they are tested one by one instead.
constexpr float kLargeExtent = 24.0f;
constexpr int kMaxDepth = 64;
constexpr int32_t kLeafSize = 4;
constexpr float kEmpty = 3.0e38f;

// A ray as the slab test wants it: origin, inverse direction, and which axes it runs along
// without moving (their slab is a plain inside test, boundaries included).
struct Segment {
    float o[3];
    float inv[3];
    bool flat[3];
};

// Slab test without early exits (its branches would mispredict); sets the entry distance.
[[gnu::always_inline]] inline bool RayBox(const float* mn, const float* mx, const Segment& r,
                                          float maxT, float& enter) {
    float t0 = 0, t1 = maxT;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        if (r.flat[i]) {
            inside &= (r.o[i] >= mn[i]) & (r.o[i] <= mx[i]);
            continue;
        }
        const float a = (mn[i] - r.o[i]) * r.inv[i], b = (mx[i] - r.o[i]) * r.inv[i];
        t0 = std::max(t0, std::min(a, b));
        t1 = std::min(t1, std::max(a, b));
    }
    enter = t0;
    return inside & (t0 <= t1);
}

// Sphere as its bounding box.
struct Reach {
    float min[3];
    float max[3];
};

[[gnu::always_inline]] inline bool Touch(const float* mn, const float* mx, const Reach& q) {
    return (mn[0] <= q.max[0]) & (mx[0] >= q.min[0]) & (mn[2] <= q.max[2]) & (mx[2] >= q.min[2]) &
           (mn[1] <= q.max[1]) & (mx[1] >= q.min[1]);
}

void Grow(float* mn, float* mx, const float* bmn, const float* bmx) {
    for (int i = 0; i < 3; ++i) {
        mn[i] = std::min(mn[i], bmn[i]);
        mx[i] = std::max(mx[i], bmx[i]);
    }
}

int LayerOf(int32_t bit) {
    return bit == 0 ? 32 : __builtin_ctz(uint32_t(bit));
}

}  // namespace

QueryIndex::QueryIndex() {
    boxes_.reserve(64);
    shapes_.reserve(64);
    owners_.reserve(64);
    roots_.reserve(32);
}

void QueryIndex::MakeLoose(int32_t slot) {
    boxes_[size_t(slot)].flags |= kLoose;
    loose_.push_back(slot);
    ++addedSinceBuild_;
}

void QueryIndex::Put(ColliderBackend& c) {
    int32_t slot = c.querySlot;
    const bool fresh = slot < 0;
    if (fresh) {
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            slot = int32_t(boxes_.size());
            boxes_.emplace_back();
            shapes_.emplace_back();
            owners_.push_back(nullptr);
        }
        c.querySlot = slot;
        owners_[size_t(slot)] = &c;
        boxes_[size_t(slot)].flags = kAlive;
        MakeLoose(slot);
        ++live_;
    }
    Box& box = boxes_[size_t(slot)];
    const int32_t bit = LayerMask::Bit(c.layer);
    // A collider that changed layer sits in the wrong tree until the next build.
    if (!fresh && bit != box.layerBit && !(box.flags & kLoose)) MakeLoose(slot);
    box.layerBit = bit;
    for (int i = 0; i < 3; ++i) {
        box.min[i] = c.shape.aabbMin[i];
        box.max[i] = c.shape.aabbMax[i];
    }
    box.flags = (box.flags & ~uint32_t(kTrigger)) | (c.isTrigger ? uint32_t(kTrigger) : 0u);
    shapes_[size_t(slot)] = c.shape;
    if (!fresh) moved_ = true;
}

void QueryIndex::Remove(ColliderBackend& c) {
    const int32_t slot = c.querySlot;
    if (slot < 0) return;
    c.querySlot = -1;
    boxes_[size_t(slot)].flags = 0;
    owners_[size_t(slot)] = nullptr;
    pendingFree_.push_back(slot);
    ++deadSinceBuild_;
    --live_;
}

void QueryIndex::Prepare() {
    // Newcomers are tested one by one only until the next step moves things anyway.
    const bool crowded = addedSinceBuild_ > 16 + built_ / 8 || (addedSinceBuild_ > 0 && moved_);
    if (stale_ || crowded || deadSinceBuild_ > 8 + built_ / 4 || refitsSinceBuild_ >= 64) {
        Build();
    } else if (moved_) {
        Refit();
    }
}

void QueryIndex::Build() {
    free_.insert(free_.end(), pendingFree_.begin(), pendingFree_.end());
    pendingFree_.clear();
    order_.clear();
    loose_.clear();
    centers_.resize(boxes_.size());
    for (size_t s = 0; s < boxes_.size(); ++s) {
        Box& b = boxes_[s];
        if (!(b.flags & kAlive)) continue;
        float widest = 0;
        for (int i = 0; i < 3; ++i)
            widest = std::max(widest, b.max[i] - b.min[i]);
        if (widest > kLargeExtent) {
            b.flags |= kLoose;
            loose_.push_back(int32_t(s));
            continue;
        }
        b.flags &= ~uint32_t(kLoose);
        order_.push_back(int32_t(s));
        centers_[s].setValue((b.min[0] + b.max[0]) * 0.5f, (b.min[1] + b.max[1]) * 0.5f,
                             (b.min[2] + b.max[2]) * 0.5f);
    }
    // One tree per layer: a query walks only the trees of its mask.
    std::sort(order_.begin(), order_.end(), [&](int32_t a, int32_t b) {
        const int la = LayerOf(boxes_[size_t(a)].layerBit),
                  lb = LayerOf(boxes_[size_t(b)].layerBit);
        return la != lb ? la < lb : a < b;
    });
    nodes_.clear();
    nodes_.reserve(order_.size() / 2 + 32);
    roots_.clear();
    for (size_t begin = 0; begin < order_.size();) {
        const int32_t bit = boxes_[size_t(order_[begin])].layerBit;
        size_t end = begin;
        while (end < order_.size() && boxes_[size_t(order_[end])].layerBit == bit)
            ++end;
        roots_.push_back({bit, BuildRange(int32_t(begin), int32_t(end), 0)});
        begin = end;
    }
    built_ = order_.size();
    addedSinceBuild_ = 0;
    deadSinceBuild_ = 0;
    refitsSinceBuild_ = 0;
    moved_ = false;
    stale_ = false;
}

int32_t QueryIndex::BuildRange(int32_t begin, int32_t end, int depth) {
    const auto index = int32_t(nodes_.size());
    nodes_.emplace_back();
    Node node{{kEmpty, kEmpty, kEmpty}, begin, {-kEmpty, -kEmpty, -kEmpty}, end - begin};
    btVector3 cmin(kEmpty, kEmpty, kEmpty), cmax(-kEmpty, -kEmpty, -kEmpty);
    for (int32_t k = begin; k < end; ++k) {
        const auto s = size_t(order_[size_t(k)]);
        Grow(node.min, node.max, boxes_[s].min, boxes_[s].max);
        cmin.setMin(centers_[s]);
        cmax.setMax(centers_[s]);
    }
    // Median splits keep the tree balanced, so its depth stays within the walk's stack.
    if (end - begin > kLeafSize && depth < kMaxDepth - 2) {
        const int axis = (cmax - cmin).maxAxis();
        const int32_t mid = begin + (end - begin) / 2;
        std::nth_element(order_.begin() + begin, order_.begin() + mid, order_.begin() + end,
                         [&](int32_t a, int32_t b) {
                             return centers_[size_t(a)][axis] < centers_[size_t(b)][axis];
                         });
        BuildRange(begin, mid, depth + 1);
        node.first = BuildRange(mid, end, depth + 1);
        node.count = 0;
    }
    nodes_[size_t(index)] = node;
    return index;
}

void QueryIndex::Refit() {
    // Children follow their parent in the array, so one backward pass suffices.
    for (size_t i = nodes_.size(); i-- > 0;) {
        Node& n = nodes_[i];
        for (int a = 0; a < 3; ++a) {
            n.min[a] = kEmpty;
            n.max[a] = -kEmpty;
        }
        if (n.count > 0) {
            for (int32_t k = n.first; k < n.first + n.count; ++k) {
                const Box& b = boxes_[size_t(order_[size_t(k)])];
                if ((b.flags & (kAlive | kLoose)) == kAlive) Grow(n.min, n.max, b.min, b.max);
            }
        } else {
            Grow(n.min, n.max, nodes_[i + 1].min, nodes_[i + 1].max);
            Grow(n.min, n.max, nodes_[size_t(n.first)].min, nodes_[size_t(n.first)].max);
        }
    }
    moved_ = false;
    ++refitsSinceBuild_;
}

bool QueryIndex::Ray(const btVector3& origin, const btVector3& dir, btScalar maxT, int32_t mask,
                     bool hitTriggers, RayResult& out) {
    Prepare();
    out = RayResult{};
    Segment seg;
    for (int i = 0; i < 3; ++i) {
        seg.o[i] = origin[i];
        seg.flat[i] = dir[i] == 0;
        seg.inv[i] = seg.flat[i] ? 0.0f : 1.0f / dir[i];
    }
    btScalar best = maxT;
    const uint32_t skip = hitTriggers ? 0u : uint32_t(kTrigger);
    // `want` is kAlive for tree entries and kAlive | kLoose for the loose list, so no
    // collider is ever tested twice.
    auto visit = [&](int32_t s, uint32_t want) {
        const Box& b = boxes_[size_t(s)];
        if ((b.flags & (kAlive | kLoose)) != want || (b.flags & skip) || !(b.layerBit & mask))
            return;
        float enter;
        if (!RayBox(b.min, b.max, seg, best, enter)) return;
        btScalar t;
        btVector3 n;
        if (RayHitsShape(shapes_[size_t(s)], origin, dir, best, t, n)) {
            best = t;
            out.collider = owners_[size_t(s)];
            out.t = t;
            out.normal = n;
        }
    };
    for (const int32_t s : loose_)
        visit(s, kAlive | kLoose);
    int32_t stack[kMaxDepth];
    float entry[kMaxDepth];
    for (const Root& root : roots_) {
        if (!(root.layerBit & mask)) continue;
        float enter;
        const Node& top = nodes_[size_t(root.node)];
        if (!RayBox(top.min, top.max, seg, best, enter)) continue;
        // Children are tested before they are pushed, the nearer one last so it is walked
        // first; a popped node is skipped when a hit found meanwhile lies before it.
        int sp = 0;
        stack[sp] = root.node;
        entry[sp++] = enter;
        while (sp > 0) {
            --sp;
            if (entry[sp] > best) continue;
            const int32_t i = stack[sp];
            const Node& n = nodes_[size_t(i)];
            if (n.count > 0) {
                for (int32_t k = n.first; k < n.first + n.count; ++k)
                    visit(order_[size_t(k)], kAlive);
                continue;
            }
            const Node& left = nodes_[size_t(i) + 1];
            const Node& right = nodes_[size_t(n.first)];
            float tl, tr;
            const bool hl = RayBox(left.min, left.max, seg, best, tl);
            const bool hr = RayBox(right.min, right.max, seg, best, tr);
            const bool leftFirst = tl <= tr;
            if (hr && (!hl || leftFirst)) {
                stack[sp] = n.first;
                entry[sp++] = tr;
            }
            if (hl) {
                stack[sp] = i + 1;
                entry[sp++] = tl;
            }
            if (hr && hl && !leftFirst) {
                stack[sp] = n.first;
                entry[sp++] = tr;
            }
        }
    }
    return out.collider != nullptr;
}

void QueryIndex::Sphere(const btVector3& center, btScalar radius, int32_t mask, bool hitTriggers,
                        Sink sink, void* context) {
    Prepare();
    const uint32_t skip = hitTriggers ? 0u : uint32_t(kTrigger);
    Reach reach;
    for (int i = 0; i < 3; ++i) {
        reach.min[i] = center[i] - radius;
        reach.max[i] = center[i] + radius;
    }
    bool more = true;
    auto visit = [&](int32_t s, uint32_t want) {
        const Box& b = boxes_[size_t(s)];
        if ((b.flags & (kAlive | kLoose)) != want || (b.flags & skip) || !(b.layerBit & mask))
            return;
        if (!Touch(b.min, b.max, reach)) return;
        if (SphereTouchesShape(shapes_[size_t(s)], center, radius))
            more = sink(context, *owners_[size_t(s)]);
    };
    for (const int32_t s : loose_) {
        if (!more) return;
        visit(s, kAlive | kLoose);
    }
    int32_t stack[kMaxDepth];
    for (const Root& root : roots_) {
        if (!(root.layerBit & mask)) continue;
        const Node& top = nodes_[size_t(root.node)];
        if (!Touch(top.min, top.max, reach)) continue;
        // Children are tested before they are pushed, without branching on the outcome, so
        // every node popped is known to overlap.
        int sp = 0;
        stack[sp++] = root.node;
        while (sp > 0 && more) {
            const int32_t i = stack[--sp];
            const Node& n = nodes_[size_t(i)];
            if (n.count > 0) {
                for (int32_t k = n.first; k < n.first + n.count && more; ++k)
                    visit(order_[size_t(k)], kAlive);
                continue;
            }
            const Node& left = nodes_[size_t(i) + 1];
            const Node& right = nodes_[size_t(n.first)];
            stack[sp] = n.first;
            sp += Touch(right.min, right.max, reach) ? 1 : 0;
            stack[sp] = i + 1;
            sp += Touch(left.min, left.max, reach) ? 1 : 0;
        }
        if (!more) return;
    }
}

}  // namespace platform::physics
