// The loop of AccumulateOverlaps, compiled once per lane width: the including file defines
// V (kW floats), M (kW ints), Load, Sqrt, Any and Compact for it, in a namespace of its own.

inline V Select(M m, V yes, V no) {
    return V((m & M(yes)) | (~m & M(no)));
}

inline V Splat(float x) {
    return V{} + x;
}

inline V Max(V a, V b) {
    return Select(a > b, a, b);
}

// Every lane's work is the same operations in the same order whatever kW is, and lane l of
// a block always adds into accumulator l, so every width gives the same sums.
void Accumulate(const OverlapBlock* blocks, const OverlapBlockInfo* info, size_t count,
                const OverlapSphere& s, uint32_t* scratch, OverlapLaneSums& out) {
    constexpr int kParts = kOverlapLanes / kW;
    const V lo[3] = {Splat(s.lo[0]), Splat(s.lo[1]), Splat(s.lo[2])};
    const V hi[3] = {Splat(s.hi[0]), Splat(s.hi[1]), Splat(s.hi[2])};
    const V c[3] = {Splat(s.c[0]), Splat(s.c[1]), Splat(s.c[2])};
    const V r = Splat(s.r), zero = Splat(0.0f), one = Splat(1.0f), tiny = Splat(1e-5f);
    // Counts are kept as floats (exact far beyond any crowd): wide integer lanes need more
    // than the float ones on some processors.
    V sum[kParts][3], counted[kParts];
    for (int h = 0; h < kParts; ++h)
        sum[h][0] = sum[h][1] = sum[h][2] = counted[h] = zero;

    // c - pos scaled by r / |c - pos|, added where `in` (Vector3::Normalized times the
    // radius, with one division in place of three).
    auto add = [&](int h, const OverlapBlock& b, int o, M in) __attribute__((always_inline)) {
        const V x = c[0] - Load(b.pos[0] + o), y = c[1] - Load(b.pos[1] + o),
                z = c[2] - Load(b.pos[2] + o);
        const V mag = Sqrt(x * x + y * y + z * z);
        const V scale = V(M(r / mag) & (in & (mag > tiny)));
        sum[h][0] += x * scale;
        sum[h][1] += y * scale;
        sum[h][2] += z * scale;
        counted[h] += V(M(one) & in);
    };

    // Blocks sorted first, kW at a time, into those the sphere surely takes whole and those
    // it must test lane by lane, dropping those out of its reach, so that each loop runs
    // without guessing. Every width sorts them alike.
    uint32_t* whole = scratch;
    uint32_t* tested = scratch + count + kOverlapLanes;
    size_t wholeCount = 0, testedCount = 0;
    // The margin by which a block must lie inside the sphere, far above what the lanes'
    // rounding could lose at these coordinates.
    float cAbs = 0.0f;
    for (int i = 0; i < 3; ++i)
        cAbs = cAbs > __builtin_fabsf(s.c[i]) ? cAbs : __builtin_fabsf(s.c[i]);
    const V cSize = Splat(cAbs), fine = Splat(1e-4f), coarse = Splat(1e-5f);
    for (size_t g = 0; g * kOverlapLanes < count; ++g) {
        const OverlapBlockInfo& bi = info[g];
        for (int h = 0; h < kParts; ++h) {
            const int o = h * kW;
            // No entry's bounds reach the sphere's: nothing to add.
            const M out = (Load(bi.lowMin[0] + o) > hi[0]) | (Load(bi.highMax[0] + o) < lo[0]) |
                          (Load(bi.lowMin[2] + o) > hi[2]) | (Load(bi.highMax[2] + o) < lo[2]) |
                          (Load(bi.lowMin[1] + o) > hi[1]) | (Load(bi.highMax[1] + o) < lo[1]);
            if (!Any(~out)) continue;
            // Every entry's bounds reach the sphere's, and the farthest the nearest point of
            // any segment could be lies inside it: the tests would pass in every lane.
            const M bounds =
                (Load(bi.highMin[0] + o) <= hi[0]) & (Load(bi.lowMax[0] + o) >= lo[0]) &
                (Load(bi.highMin[2] + o) <= hi[2]) & (Load(bi.lowMax[2] + o) >= lo[2]) &
                (Load(bi.highMin[1] + o) <= hi[1]) & (Load(bi.lowMax[1] + o) >= lo[1]);
            const V ex = Max(c[0] - Load(bi.segMin[0] + o), Load(bi.segMax[0] + o) - c[0]);
            const V ez = Max(c[2] - Load(bi.segMin[1] + o), Load(bi.segMax[1] + o) - c[2]);
            const V ey =
                Max(Max(c[1] - Load(bi.highEndMin + o), Load(bi.lowEndMax + o) - c[1]), zero);
            const V far2 = ex * ex + ez * ez + ey * ey;
            const V margin = fine + coarse * (cSize + Load(bi.size + o));
            const V reach = r + Load(bi.minRadius + o) - margin;
            const M inside = (reach > zero) & (far2 <= reach * reach);
            M take;
            __builtin_memcpy(&take, bi.whole + o, sizeof take);
            take &= ~out & bounds & inside;
            const M test = ~out & ~take;
            const uint32_t first = uint32_t(g * kOverlapLanes + size_t(o));
            wholeCount += Compact(take, first, whole + wholeCount);
            testedCount += Compact(test, first, tested + testedCount);
        }
    }
    const M every = M(zero == zero);
    for (size_t i = 0; i < wholeCount; ++i) {
        const OverlapBlock& b = blocks[whole[i]];
        for (int h = 0; h < kParts; ++h)
            add(h, b, h * kW, every);
    }
    for (size_t i = 0; i < testedCount; ++i) {
        const OverlapBlock& b = blocks[tested[i]];
        const bool upright = info[tested[i] / kOverlapLanes].upright[tested[i] % kOverlapLanes];
        for (int h = 0; h < kParts; ++h) {
            const int o = h * kW;
            // The query path's bounds test (a left-out entry's lower bound is infinite), then
            // its segment test.
            M in = (Load(b.min[0] + o) <= hi[0]) & (Load(b.max[0] + o) >= lo[0]) &
                   (Load(b.min[2] + o) <= hi[2]) & (Load(b.max[2] + o) >= lo[2]) &
                   (Load(b.min[1] + o) <= hi[1]) & (Load(b.max[1] + o) >= lo[1]);
            const V ab1 = Load(b.ab[1] + o);
            V d0 = c[0] - Load(b.a[0] + o), d1 = c[1] - Load(b.a[1] + o),
              d2 = c[2] - Load(b.a[2] + o);
            const V len2 = Load(b.len2 + o);
            // Upright segments (a crowd's capsules) have no x or z part: the terms dropped
            // are zeros, which change no dot product and no offset.
            V ab0 = zero, ab2 = zero, dot = d1 * ab1;
            if (!upright) {
                ab0 = Load(b.ab[0] + o);
                ab2 = Load(b.ab[2] + o);
                dot = d0 * ab0 + d1 * ab1 + d2 * ab2;
            }
            // The clamped dot / len2 (0 for a sphere), and the centre's offset from that
            // point of the segment. Where it is 0 the offset is the one from the segment's
            // start, bit for bit. The quotient is only needed strictly between the ends: a
            // dot at or above len2 clamps to 1, as the rounded quotient would.
            const M capsule = len2 > zero;
            const M past = capsule & (dot > zero);
            if (Any(past)) {
                const M between = past & (dot < len2);
                V t = Select(past & (dot >= len2), one, zero);
                if (Any(between)) {
                    const V q = dot / Select(capsule, len2, one);
                    t = Select(between, Select(one < q, one, q), t);
                }
                d1 = d1 - ab1 * t;
                if (!upright) {
                    d0 = d0 - ab0 * t;
                    d2 = d2 - ab2 * t;
                }
            }
            const V reach = r + Load(b.radius + o);
            in &= (d0 * d0 + d1 * d1 + d2 * d2) <= reach * reach;
            // Added without asking whether any lane is in: a lane left out adds a zero, and a
            // sum that starts at +0 and only ever adds is never -0, so no zero changes it.
            // The branches cost more than the adds they saved at a crowd's edge.
            add(h, b, o, in);
        }
    }
    for (int h = 0; h < kParts; ++h) {
        for (int l = 0; l < kW; ++l) {
            for (int i = 0; i < 3; ++i)
                out.sum[i][h * kW + l] = sum[h][i][l];
            out.count[h * kW + l] = int32_t(counted[h][l]);
        }
    }
}
