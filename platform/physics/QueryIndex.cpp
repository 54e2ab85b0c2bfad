/*
 * Answers ray and sphere queries over collider bounds with a separate four-way tree for each
 * layer, plus a loose list of colliders that are tested one by one. Put and Remove only edit
 * per-slot records and counters; the trees catch up when Ray or Sphere calls Prepare, which
 * chooses between a full Build, a Refit of the bounds in place, or nothing. Trees refer to
 * colliders through ranges of order_, whose entries are slot numbers, so a slot has to keep its
 * meaning from one Build to the next. Both queries cull four boxes at a time, then filter by flags
 * and layer. Surviving colliders get an exact shape test, which Sphere skips where the bounds lie
 * wholly inside the query sphere.
 */
#include "platform/physics/QueryIndex.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/physics/ColliderBackend.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/ShapeTests.h"

namespace platform::physics {
namespace {

// Colliders wider than this (floors, whole track pieces) would make every tree node around
// them huge; they are tested one by one instead.
constexpr float kLargeExtent = 24.0f;
// Four-way splits: depth 20 holds far more colliders than a world has, and bounds the walk's
// stack (three entries left behind per level).
constexpr int kMaxDepth = 20;
// That makes 88 entries. Visiting a node pops one entry and pushes at most four, a net three per
// level, so 20 levels need about 60.
constexpr int kStackSize = 4 * kMaxDepth + 8;
// Ranges are split down to single colliders; a leaf holds more than one only where the depth limit
// stops the splitting.
constexpr int32_t kLeafSize = 1;
// Start value for growing bounds, with min at +kEmpty and max at -kEmpty. It is finite as a float,
// but its square overflows to infinity, which keeps empty lanes out of the inside-the-sphere test.
constexpr float kEmpty = 3.0e38f;

using Lanes = float __attribute__((vector_size(16)));
using Mask = int32_t __attribute__((vector_size(16)));

inline Lanes Splat(float x) {
    return Lanes{x, x, x, x};
}

#if defined(__SSE2__)
inline Lanes Min(Lanes a, Lanes b) {
    return Lanes(_mm_min_ps(__m128(a), __m128(b)));
}
inline Lanes Max(Lanes a, Lanes b) {
    return Lanes(_mm_max_ps(__m128(a), __m128(b)));
}
// Packs a comparison result into an integer, bit k for lane k, so callers can walk the passing
// lanes with count-trailing-zeros.
inline uint32_t Bits(Mask m) {
    return uint32_t(_mm_movemask_ps(_mm_castsi128_ps(__m128i(m))));
}
#else
// When a comparison involves NaN the second operand is returned, as the SSE instruction does, so
// both builds cull alike.
inline Lanes Min(Lanes a, Lanes b) {
    const Mask m = a < b;
    return Lanes((m & Mask(a)) | (~m & Mask(b)));
}
inline Lanes Max(Lanes a, Lanes b) {
    const Mask m = a > b;
    return Lanes((m & Mask(a)) | (~m & Mask(b)));
}
// A vector comparison yields all ones or all zeros per lane, so taking bit k of lane k is enough:
// lanes {-1, 0, -1, 0} give 1 | 4 = 5.
inline uint32_t Bits(Mask m) {
    return uint32_t((m[0] & 1) | (m[1] & 2) | (m[2] & 4) | (m[3] & 8));
}
#endif

// A ray as the slab test wants it: origin, inverse direction, and which axes it runs along
// without moving (their slab is a plain inside test, boundaries included).
struct Segment {
    float o[3];
    float inv[3];
    // On a flat axis the inverse is stored as 0 and must not be used; both slab tests check this
    // flag first.
    bool flat[3];
    // The same origin and inverse repeated across four lanes, so RayLanes needs no splatting per
    // node.
    Lanes lo[3];
    Lanes linv[3];
};

// Slab test without early exits (its branches would mispredict); sets the entry distance.
[[gnu::always_inline]] inline bool RayBox(const float* mn, const float* mx, const Segment& r,
                                          float maxT, float& enter) {
    // The interval starts as [0, maxT], so a box around the origin gets entry 0 and one behind it
    // fails. With origin 0, direction 1 and a box from 2 to 4, a = 2 and b = 4, which narrows the
    // interval to [2, min(maxT, 4)].
    float t0 = 0, t1 = maxT;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        if (r.flat[i]) {
            inside &= (r.o[i] >= mn[i]) & (r.o[i] <= mx[i]);
            continue;
        }
        const float a = (mn[i] - r.o[i]) * r.inv[i], b = (mx[i] - r.o[i]) * r.inv[i];
        // The min and max of a and b put the two planes in order, since a negative direction
        // reaches the box's max side first.
        t0 = std::max(t0, std::min(a, b));
        t1 = std::min(t1, std::max(a, b));
    }
    enter = t0;
    return inside & (t0 <= t1);
}

// The same for the four lanes of a node; empty lanes (min above max) never pass.
[[gnu::always_inline]] inline uint32_t RayLanes(const Lanes* mn, const Lanes* mx, const Segment& r,
                                                float maxT, Lanes& enter) {
    Lanes t0 = Splat(0), t1 = Splat(maxT);
    // Empty lanes have to be rejected here: the Min and Max of a and b below would put their
    // inverted bounds back in order and make them look like one enormous box.
    Mask ok = mn[0] <= mx[0];
    for (int i = 0; i < 3; ++i) {
        if (r.flat[i]) {
            ok &= (r.lo[i] >= mn[i]) & (r.lo[i] <= mx[i]);
            continue;
        }
        const Lanes a = (mn[i] - r.lo[i]) * r.linv[i], b = (mx[i] - r.lo[i]) * r.linv[i];
        t0 = Max(t0, Min(a, b));
        t1 = Min(t1, Max(a, b));
    }
    enter = t0;
    return Bits(ok & (t0 <= t1));
}

// Sphere as its bounding box.
struct Reach {
    float min[3];
    float max[3];
    // Splatted copies for TouchLanes; a caller that uses only the scalar Touch may leave them
    // unset.
    Lanes lmin[3];
    Lanes lmax[3];
};

// Boxes that merely share a face count as touching. The tests are joined with & rather than && so
// that there is no branch per axis.
[[gnu::always_inline]] inline bool Touch(const float* mn, const float* mx, const Reach& q) {
    return (mn[0] <= q.max[0]) & (mx[0] >= q.min[0]) & (mn[2] <= q.max[2]) & (mx[2] >= q.min[2]) &
           (mn[1] <= q.max[1]) & (mx[1] >= q.min[1]);
}

[[gnu::always_inline]] inline uint32_t TouchLanes(const Lanes* mn, const Lanes* mx,
                                                  const Reach& q) {
    return Bits((mn[0] <= q.lmax[0]) & (mx[0] >= q.lmin[0]) & (mn[2] <= q.lmax[2]) &
                (mx[2] >= q.lmin[2]) & (mn[1] <= q.lmax[1]) & (mx[1] >= q.lmin[1]));
}

void Grow(float* mn, float* mx, const float* bmn, const float* bmx) {
    for (int i = 0; i < 3; ++i) {
        mn[i] = std::min(mn[i], bmn[i]);
        mx[i] = std::max(mx[i], bmx[i]);
    }
}

// Sort key for a layer bit. Count-trailing-zeros is undefined for 0, so a collider without a layer
// bit gets 32 and sorts after the real layers 0 to 31.
int LayerOf(int32_t bit) {
    return bit == 0 ? 32 : __builtin_ctz(uint32_t(bit));
}

}  // namespace

QueryIndex::QueryIndex() {
    boxes_.reserve(64);
    shapes_.reserve(64);
    owners_.reserve(64);
    users_.reserve(64);
    roots_.reserve(32);
}

// The slot must not be loose already: a second entry in loose_ would make Sphere report the
// collider twice.
void QueryIndex::MakeLoose(int32_t slot) {
    boxes_[size_t(slot)].flags |= kLoose;
    loose_.push_back(slot);
    ++addedSinceBuild_;
}

// Adds the collider or refreshes its record from the current shape, layer and trigger flag. A
// newcomer starts out loose, so queries find it before any tree contains it. An existing one keeps
// its slot, and its tree bounds stay out of date until the next Prepare.
void QueryIndex::Put(ColliderBackend& c) {
    int32_t slot = c.querySlot;
    const bool fresh = slot < 0;
    if (fresh) {
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            // boxes_, shapes_, owners_ and users_ are indexed by the same slot and must grow
            // together.
            slot = int32_t(boxes_.size());
            boxes_.emplace_back();
            shapes_.emplace_back();
            owners_.push_back(nullptr);
            users_.push_back(nullptr);
        }
        c.querySlot = slot;
        owners_[size_t(slot)] = &c;
        // Sphere hands out this pointer directly, so it need not go through the backend for every
        // result.
        users_[size_t(slot)] = c.owner;
        boxes_[size_t(slot)].flags = kAlive;
        MakeLoose(slot);
        ++live_;
    }
    Box& box = boxes_[size_t(slot)];
    const int32_t bit = LayerMask::Bit(c.layer);
    // A collider that changed layer sits in the wrong tree until the next build.
    if (!fresh && bit != box.layerBit && !(box.flags & kLoose)) MakeLoose(slot);
    // If the collider was just made loose, its old leaf still lists the slot, but tree visits
    // demand kAlive without kLoose and pass over it.
    box.layerBit = bit;
    for (int i = 0; i < 3; ++i) {
        box.min[i] = c.shape.aabbMin[i];
        box.max[i] = c.shape.aabbMax[i];
    }
    // Trigger state is checked when a slot is visited and not built into the trees, so changing it
    // needs no rebuild.
    box.flags = (box.flags & ~uint32_t(kTrigger)) | (c.isTrigger ? uint32_t(kTrigger) : 0u);
    shapes_[size_t(slot)] = c.shape;
    const WorldShape& s = c.shape;
    // Spheres and capsules reduce to a segment and a radius kept in the box record, which
    // TouchesShape can test without loading the full shape. For a sphere both ends are the same
    // point.
    box.round = s.kind == ShapeKind::Sphere || s.kind == ShapeKind::Capsule;
    const btVector3 a = s.kind == ShapeKind::Capsule ? s.capA : s.pose.getOrigin();
    const btVector3 b = s.kind == ShapeKind::Capsule ? s.capB : s.pose.getOrigin();
    for (int i = 0; i < 3; ++i) {
        box.a[i] = a[i];
        box.b[i] = b[i];
    }
    box.radius = s.radius;
    if (!fresh) {
        // Set for loose colliders too: together with any newcomer since the last build, it makes
        // the next Prepare rebuild.
        moved_ = true;
        // One tested on its own has no tree bounds to refit.
        if (!(box.flags & kLoose)) movedLayers_ |= uint32_t(bit);
    }
    ++stamp_;
}

// Removing a collider that is not in the index does nothing. Tree bounds are not shrunk here; they
// are merely larger than needed, and the cleared flags keep the slot out of results.
void QueryIndex::Remove(ColliderBackend& c) {
    const int32_t slot = c.querySlot;
    if (slot < 0) return;
    c.querySlot = -1;
    boxes_[size_t(slot)].flags = 0;
    owners_[size_t(slot)] = nullptr;
    users_[size_t(slot)] = nullptr;
    // The slot can't go straight to free_: order_ and loose_ may still name it, and a new collider
    // placed there would be found through the old entry as well as its own. Build releases it.
    pendingFree_.push_back(slot);
    ++deadSinceBuild_;
    --live_;
    ++stamp_;
}

// Ray and Sphere call this before touching the trees. With 80 colliders in the trees at the last
// build, more than 26 additions or more than 28 removals force a new one. So do 64 refits, because
// a refit keeps the old grouping while the colliders in a group may drift apart.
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
    // Removed slots become reusable here because order_ and loose_, the lists that could still
    // name them, are emptied right after.
    free_.insert(free_.end(), pendingFree_.begin(), pendingFree_.end());
    pendingFree_.clear();
    order_.clear();
    loose_.clear();
    // Indexed by slot, not by position in order_. Just the slots that go into a tree get a centre.
    centers_.resize(boxes_.size());
    for (size_t s = 0; s < boxes_.size(); ++s) {
        Box& b = boxes_[s];
        if (!(b.flags & kAlive)) continue;
        float widest = 0;
        for (int i = 0; i < 3; ++i)
            widest = std::max(widest, b.max[i] - b.min[i]);
        // Width is the longest side, so a floor 40 wide and 1 high is loose. It is judged only
        // during a build: a tree collider that grows past the limit stays in its tree until the
        // next one.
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
        // The slot number breaks ties, so the input to the tree building doesn't depend on how the
        // sort treats equal layers.
        return la != lb ? la < lb : a < b;
    });
    nodes_.clear();
    // A full four-way tree over n single-collider leaves has about n / 3 nodes; the extra 32 leave
    // room for small trees.
    nodes_.reserve(order_.size() / 3 + 32);
    roots_.clear();
    for (size_t begin = 0; begin < order_.size();) {
        const int32_t bit = boxes_[size_t(order_[begin])].layerBit;
        size_t end = begin;
        while (end < order_.size() && boxes_[size_t(order_[end])].layerBit == bit)
            ++end;
        // Roots are added in the order their trees are built, so each tree's nodes end where the
        // next root begins. Refit depends on this.
        roots_.push_back({bit, BuildNode(int32_t(begin), int32_t(end), 0)});
        begin = end;
    }
    built_ = order_.size();
    addedSinceBuild_ = 0;
    deadSinceBuild_ = 0;
    refitsSinceBuild_ = 0;
    moved_ = false;
    movedLayers_ = 0;
    stale_ = false;
}

// Builds the subtree for the non-empty range [begin, end) of order_, reordering entries only
// within it, and returns its node index. Ten entries are split into 5 and 5, then 2, 3 and 5, then
// 2, 3, 2 and 3, one range per lane.
int32_t QueryIndex::BuildNode(int32_t begin, int32_t end, int depth) {
    // The index is claimed before any child is built, so children get higher indices than their
    // parent, the order RefitNodes needs.
    const auto index = int32_t(nodes_.size());
    nodes_.emplace_back();
    // Up to four ranges, made by splitting the largest at the median of its centres along
    // their widest axis; median splits keep the tree balanced.
    int32_t from[4] = {begin}, to[4] = {end};
    int ranges = 1;
    while (ranges < 4) {
        int widest = -1;
        for (int k = 0; k < ranges; ++k) {
            if (to[k] - from[k] > kLeafSize &&
                (widest < 0 || to[k] - from[k] > to[widest] - from[widest]))
                widest = k;
        }
        if (widest < 0) break;
        btVector3 cmin(kEmpty, kEmpty, kEmpty), cmax(-kEmpty, -kEmpty, -kEmpty);
        for (int32_t k = from[widest]; k < to[widest]; ++k) {
            cmin.setMin(centers_[size_t(order_[size_t(k)])]);
            cmax.setMax(centers_[size_t(order_[size_t(k)])]);
        }
        const int axis = (cmax - cmin).maxAxis();
        // The range holds at least two entries, so both halves are non-empty. Splitting by count
        // also makes progress when all the centres coincide.
        const int32_t mid = from[widest] + (to[widest] - from[widest]) / 2;
        std::nth_element(order_.begin() + from[widest], order_.begin() + mid,
                         order_.begin() + to[widest], [&](int32_t a, int32_t b) {
                             return centers_[size_t(a)][axis] < centers_[size_t(b)][axis];
                         });
        // Keep the ranges in order: the new one follows the one split.
        for (int k = ranges; k > widest + 1; --k) {
            from[k] = from[k - 1];
            to[k] = to[k - 1];
        }
        from[widest + 1] = mid;
        to[widest + 1] = to[widest];
        to[widest] = mid;
        ++ranges;
    }
    Node node;
    float mn[4][3], mx[4][3];
    for (int k = 0; k < 4; ++k) {
        for (int a = 0; a < 3; ++a) {
            mn[k][a] = kEmpty;
            mx[k][a] = -kEmpty;
        }
        // An empty lane is -1 with count 0. The count matters, because a leaf starting at order_
        // position 0 is also stored as ~0 = -1.
        node.child[k] = -1;
        node.count[k] = 0;
        if (k >= ranges) continue;
        for (int32_t e = from[k]; e < to[k]; ++e) {
            const Box& b = boxes_[size_t(order_[size_t(e)])];
            Grow(mn[k], mx[k], b.min, b.max);
        }
        if (to[k] - from[k] > kLeafSize && depth < kMaxDepth - 1) {
            node.child[k] = BuildNode(from[k], to[k], depth + 1);
        } else {
            // Leaves store the complement of their first order_ position, which is negative for
            // every position (5 becomes -6), so the sign tells a leaf from a child node.
            node.child[k] = ~from[k];
            node.count[k] = to[k] - from[k];
        }
    }
    for (int a = 0; a < 3; ++a) {
        // Turns the bounds from one box per child into one vector per axis, the layout the
        // four-lane tests read.
        node.min[a] = Lanes{mn[0][a], mn[1][a], mn[2][a], mn[3][a]};
        node.max[a] = Lanes{mx[0][a], mx[1][a], mx[2][a], mx[3][a]};
    }
    // Written through the index after the recursion, because adding child nodes can reallocate
    // nodes_ and would leave an earlier reference dangling.
    nodes_[size_t(index)] = node;
    return index;
}

void QueryIndex::Refit() {
    // Each layer's tree is a run of nodes_ in which children follow their parent, so one
    // backward pass over the runs of the layers that moved suffices.
    for (size_t r = 0; r < roots_.size(); ++r) {
        // Trees of layers where nothing moved keep their bounds and cost nothing.
        if (!(uint32_t(roots_[r].layerBit) & movedLayers_)) continue;
        const auto first = size_t(roots_[r].node);
        const size_t last = r + 1 < roots_.size() ? size_t(roots_[r + 1].node) : nodes_.size();
        RefitNodes(first, last);
    }
    movedLayers_ = 0;
    moved_ = false;
    ++refitsSinceBuild_;
}

// Recomputes the bounds of nodes [first, last) from the last to the first, so a child's lanes are
// final before its parent reads them. Which collider sits in which leaf doesn't change.
void QueryIndex::RefitNodes(size_t first, size_t last) {
    for (size_t i = last; i-- > first;) {
        Node& n = nodes_[i];
        for (int k = 0; k < 4; ++k) {
            if (n.child[k] < 0 && n.count[k] == 0) continue;
            float mn[3] = {kEmpty, kEmpty, kEmpty}, mx[3] = {-kEmpty, -kEmpty, -kEmpty};
            if (n.child[k] < 0) {
                for (int32_t e = ~n.child[k]; e < ~n.child[k] + n.count[k]; ++e) {
                    const Box& b = boxes_[size_t(order_[size_t(e)])];
                    // Removed colliders and those gone loose no longer hold the bounds open. A
                    // leaf left with none gets inverted bounds, which the lane tests reject and
                    // which add nothing to the parent's min and max.
                    if ((b.flags & (kAlive | kLoose)) == kAlive) Grow(mn, mx, b.min, b.max);
                }
            } else {
                const Node& c = nodes_[size_t(n.child[k])];
                for (int l = 0; l < 4; ++l) {
                    for (int a = 0; a < 3; ++a) {
                        mn[a] = std::min(mn[a], c.min[a][l]);
                        mx[a] = std::max(mx[a], c.max[a][l]);
                    }
                }
            }
            for (int a = 0; a < 3; ++a) {
                n.min[a][k] = mn[a];
                n.max[a][k] = mx[a];
            }
        }
    }
}

// Finds the nearest hit within maxT over the loose list and every tree whose layer is in the mask.
// `best` carries over from one to the next, so each hit shortens the search that follows. On a
// miss `out` stays at its defaults and the result is false.
bool QueryIndex::Ray(const btVector3& origin, const btVector3& dir, btScalar maxT, int32_t mask,
                     bool hitTriggers, RayResult& out) {
    Prepare();
    out = RayResult{};
    Segment seg;
    for (int i = 0; i < 3; ++i) {
        seg.o[i] = origin[i];
        seg.flat[i] = dir[i] == 0;
        // Dividing by a zero component would give infinity, and infinity times a zero offset is
        // NaN, which would spoil the slab comparisons.
        seg.inv[i] = seg.flat[i] ? 0.0f : 1.0f / dir[i];
        seg.lo[i] = Splat(seg.o[i]);
        seg.linv[i] = Splat(seg.inv[i]);
    }
    btScalar best = maxT;
    const uint32_t skip = hitTriggers ? 0u : uint32_t(kTrigger);
    // `want` is kAlive for tree entries and kAlive | kLoose for the loose list, so no
    // collider is ever tested twice.
    auto visit = [&](int32_t s, uint32_t want) __attribute__((always_inline)) {
        const Box& b = boxes_[size_t(s)];
        if ((b.flags & (kAlive | kLoose)) != want || (b.flags & skip) || !(b.layerBit & mask))
            return;
        float enter;
        // Tested against the current best rather than maxT, so a box that starts beyond the
        // nearest hit so far skips the exact test.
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
    // Stack entries: a node (>= 0) or a leaf lane (~(node * 4 + lane)), with its entry
    // distance. Lanes go on nearest last, so the walk goes front to back, and a popped
    // entry is skipped when a hit found meanwhile lies before it.
    int32_t stack[kStackSize];
    float entry[kStackSize];
    for (const Root& root : roots_) {
        if (!(root.layerBit & mask)) continue;
        int sp = 0;
        stack[sp] = root.node;
        entry[sp++] = 0;
        while (sp > 0) {
            --sp;
            if (entry[sp] > best) continue;
            const int32_t top = stack[sp];
            // Lane 2 of node 5 is stored as ~22; undoing the complement gives 22, then 22 >> 2 = 5
            // and 22 & 3 = 2.
            if (top < 0) {
                const Node& n = nodes_[size_t(~top >> 2)];
                const int k = ~top & 3;
                for (int32_t e = ~n.child[k]; e < ~n.child[k] + n.count[k]; ++e)
                    visit(order_[size_t(e)], kAlive);
                continue;
            }
            const Node& n = nodes_[size_t(top)];
            Lanes enter;
            uint32_t hits = RayLanes(n.min, n.max, seg, best, enter);
            // Sorted by entry distance, farthest first.
            int lanes[4];
            int count = 0;
            while (hits) {
                const int k = __builtin_ctz(hits);
                hits &= hits - 1;
                // Insertion sort of at most four lanes. Entry distances 3, 7 and 5 for lanes 0, 1
                // and 2 give the order 1, 2, 0, so lane 0, the nearest, is pushed last and popped
                // first.
                int at = count++;
                while (at > 0 && enter[lanes[at - 1]] < enter[k]) {
                    lanes[at] = lanes[at - 1];
                    --at;
                }
                lanes[at] = k;
            }
            for (int j = 0; j < count; ++j) {
                const int k = lanes[j];
                stack[sp] = n.child[k] >= 0 ? n.child[k] : ~(top * 4 + k);
                entry[sp++] = enter[k];
            }
        }
    }
    return out.collider != nullptr;
}

// Exact test of the query sphere against one slot's shape; just touching counts for the round
// shapes handled here.
[[gnu::always_inline]] inline bool QueryIndex::TouchesShape(int32_t slot, const btVector3& center,
                                                            btScalar radius) const {
    const Box& r = boxes_[size_t(slot)];
    if (!r.round) return SphereTouchesShape(shapes_[size_t(slot)], center, radius);
    // Distance from the centre to the segment a-b against the two radii together.
    float ab[3], ap[3], len2 = 0, dot = 0;
    for (int i = 0; i < 3; ++i) {
        ab[i] = r.b[i] - r.a[i];
        ap[i] = center[i] - r.a[i];
        len2 += ab[i] * ab[i];
        dot += ap[i] * ab[i];
    }
    // Position along a-b of the point nearest the centre, held to the segment's ends. A sphere has
    // length 0 and takes t = 0, which avoids dividing by zero. For a = (0,0,0), b = (0,2,0) and
    // centre (1,3,0), 6 / 4 is clamped to 1 and d2 becomes 2, so radii adding up to 1.5 touch (2
    // <= 2.25).
    const float t = len2 > 0 ? std::clamp(dot / len2, 0.0f, 1.0f) : 0.0f;
    float d2 = 0;
    for (int i = 0; i < 3; ++i) {
        const float d = ap[i] - ab[i] * t;
        d2 += d * d;
    }
    const float reach = radius + r.radius;
    return d2 <= reach * reach;
}

// Copies the record as of the collider's last Put; no Prepare is needed because the trees aren't
// read. When the collider isn't in the index, `out` is left untouched.
bool QueryIndex::Shape(const ColliderBackend& c, OverlapShape& out) const {
    if (c.querySlot < 0) return false;
    const Box& b = boxes_[size_t(c.querySlot)];
    out.boundsMin = Vector3(b.min[0], b.min[1], b.min[2]);
    out.boundsMax = Vector3(b.max[0], b.max[1], b.max[2]);
    out.round = b.round != 0;
    out.a = Vector3(b.a[0], b.a[1], b.a[2]);
    out.b = Vector3(b.b[0], b.b[1], b.b[2]);
    out.radius = b.radius;
    return true;
}

void QueryIndex::PrefetchShape(const ColliderBackend& c) const {
    if (c.querySlot >= 0 && size_t(c.querySlot) < boxes_.size())
        __builtin_prefetch(&boxes_[size_t(c.querySlot)]);
}

// Reads the collider's own record, so it works without Prepare, and applies neither a layer mask
// nor the trigger filter. The cheap bounds check comes before the exact one.
bool QueryIndex::Touches(const ColliderBackend& c, const btVector3& center, btScalar radius) const {
    if (c.querySlot < 0) return false;
    Reach reach;
    for (int i = 0; i < 3; ++i) {
        reach.min[i] = center[i] - radius;
        reach.max[i] = center[i] + radius;
    }
    const Box& b = boxes_[size_t(c.querySlot)];
    return Touch(b.min, b.max, reach) && TouchesShape(c.querySlot, center, radius);
}

// Writes up to `capacity` touching colliders to `out` and returns the count. They come in walk
// order, not by distance, so when the buffer fills up, which ones made it in depends on the layout
// of the trees.
size_t QueryIndex::Sphere(const btVector3& center, btScalar radius, int32_t mask, bool hitTriggers,
                          Collider** out, size_t capacity) {
    Prepare();
    const uint32_t skip = hitTriggers ? 0u : uint32_t(kTrigger);
    Reach reach;
    for (int i = 0; i < 3; ++i) {
        reach.min[i] = center[i] - radius;
        reach.max[i] = center[i] + radius;
        reach.lmin[i] = Splat(reach.min[i]);
        reach.lmax[i] = Splat(reach.max[i]);
    }
    const float reach2 = radius * radius;
    Lanes lcenter[3];
    for (int i = 0; i < 3; ++i)
        lcenter[i] = Splat(center[i]);
    size_t count = 0;
    if (capacity == 0) return 0;
    auto wanted = [&](const Box& b, uint32_t want) __attribute__((always_inline)) {
        return (b.flags & (kAlive | kLoose)) == want && !(b.flags & skip) && (b.layerBit & mask);
    };
    auto visit = [&](int32_t s, uint32_t want) __attribute__((always_inline)) {
        const Box& b = boxes_[size_t(s)];
        if (!wanted(b, want) || !Touch(b.min, b.max, reach)) return;
        // Capacity is checked first, so a full buffer costs no further exact tests.
        if (count < capacity && TouchesShape(s, center, radius)) out[count++] = users_[size_t(s)];
    };
    for (const int32_t s : loose_)
        visit(s, kAlive | kLoose);
    if (count == capacity) return count;
    // Stack entries: a node to test (>= 0), or one whose bounds lie inside the sphere
    // (~node): everything under it touches, so it is only filtered. Crowds packed within
    // the radius are mostly found that way.
    int32_t stack[kStackSize];
    for (const Root& root : roots_) {
        if (!(root.layerBit & mask)) continue;
        int sp = 0;
        stack[sp++] = root.node;
        while (sp > 0) {
            const int32_t top = stack[--sp];
            // Node 0 becomes -1 here, so the sign alone separates the two kinds of entry.
            if (top < 0) {
                const Node& n = nodes_[size_t(~top)];
                for (int k = 0; k < 4; ++k) {
                    if (n.child[k] >= 0) {
                        stack[sp++] = ~n.child[k];
                        continue;
                    }
                    for (int32_t e = ~n.child[k]; e < ~n.child[k] + n.count[k]; ++e) {
                        const int32_t slot = order_[size_t(e)];
                        // Being inside the sphere settles only the geometry; removed, loose,
                        // trigger and wrong-layer slots still have to be filtered out.
                        if (count < capacity && wanted(boxes_[size_t(slot)], kAlive))
                            out[count++] = users_[size_t(slot)];
                    }
                }
                if (count == capacity) return count;
                continue;
            }
            const Node& n = nodes_[size_t(top)];
            uint32_t hits = TouchLanes(n.min, n.max, reach);
            if (!hits) continue;
            // Lanes whose farthest corner is within the radius (empty lanes never are).
            Lanes far2 = Splat(0);
            for (int i = 0; i < 3; ++i) {
                // On each axis the farther face gives the larger square, and the sum is the
                // squared distance to the farthest corner. With the centre at 0 and a box from -1
                // to 2 on all axes that is 4 + 4 + 4 = 12, inside a sphere of radius 4 (16).
                const Lanes lo = n.min[i] - lcenter[i], hi = n.max[i] - lcenter[i];
                far2 += Max(lo * lo, hi * hi);
            }
            const uint32_t inside = Bits(far2 <= Splat(reach2)) & hits;
            while (hits) {
                const int k = __builtin_ctz(hits);
                hits &= hits - 1;
                if (n.child[k] >= 0) {
                    __builtin_prefetch(&nodes_[size_t(n.child[k])]);
                    stack[sp++] = (inside >> k) & 1 ? ~n.child[k] : n.child[k];
                    continue;
                }
                for (int32_t e = ~n.child[k]; e < ~n.child[k] + n.count[k]; ++e) {
                    const int32_t slot = order_[size_t(e)];
                    // A lane partly outside needs the full visit; one wholly inside skips both the
                    // bounds and the shape test.
                    if (!((inside >> k) & 1)) {
                        visit(slot, kAlive);
                    } else if (count < capacity && wanted(boxes_[size_t(slot)], kAlive)) {
                        out[count++] = users_[size_t(slot)];
                    }
                }
                if (count == capacity) return count;
            }
        }
    }
    return count;
}

}  // namespace platform::physics
