// The snapshot's loop, compiled once per lane width: the including file defines V (kW
// floats), M (kW ints), Load, Sqrt and Any for it, in a namespace of its own.

inline V Select(M m, V yes, V no) {
    return V((m & M(yes)) | (~m & M(no)));
}

inline V Splat(float x) {
    return V{} + x;
}

// Every lane's work is the same operations in the same order whatever kW is, and lane l of
// a block always adds into accumulator l, so both widths give the same sums.
void Accumulate(const CrewNeighbours::Block* blocks, const uint8_t* upright, size_t count,
                const CrewNeighbours::Sphere& s, CrewNeighbours::LaneSums& out) {
    constexpr int kParts = CrewNeighbours::kLanes / kW;
    const V lo[3] = {Splat(s.lo[0]), Splat(s.lo[1]), Splat(s.lo[2])};
    const V hi[3] = {Splat(s.hi[0]), Splat(s.hi[1]), Splat(s.hi[2])};
    const V c[3] = {Splat(s.c[0]), Splat(s.c[1]), Splat(s.c[2])};
    const V r = Splat(s.r), zero = Splat(0.0f), one = Splat(1.0f), tiny = Splat(1e-5f);
    // Counts are kept as floats (exact far beyond any crowd): eight-lane integer arithmetic
    // would need more than AVX.
    V sum[kParts][3], counted[kParts];
    for (int h = 0; h < kParts; ++h)
        sum[h][0] = sum[h][1] = sum[h][2] = counted[h] = zero;
    // Two passes over a run of blocks: the tests first, then the square roots and
    // divisions, whose latency a single pass would wait on block after block.
    constexpr size_t kRun = 16;
    struct Term {
        V x, y, z, mag2;
        M in;
    } terms[kRun][kParts];
    for (size_t first = 0; first < count; first += kRun) {
        const size_t run = count - first < kRun ? count - first : kRun;
        for (size_t k = 0; k < run; ++k) {
            const CrewNeighbours::Block& b = blocks[first + k];
            for (int h = 0; h < kParts; ++h) {
                const int o = h * kW;
                // The physics query's bounds test (a left-out entry's lower bound is
                // infinite), then its segment test.
                M in = (Load(b.min[0] + o) <= hi[0]) & (Load(b.max[0] + o) >= lo[0]) &
                       (Load(b.min[2] + o) <= hi[2]) & (Load(b.max[2] + o) >= lo[2]) &
                       (Load(b.min[1] + o) <= hi[1]) & (Load(b.max[1] + o) >= lo[1]);
                const V ab1 = Load(b.ab[1] + o);
                V d0 = c[0] - Load(b.a[0] + o), d1 = c[1] - Load(b.a[1] + o),
                  d2 = c[2] - Load(b.a[2] + o);
                const V len2 = Load(b.len2 + o);
                // Upright segments (a crowd's capsules) have no x or z part: the terms
                // dropped are zeros, which change no dot product and no offset.
                V ab0 = zero, ab2 = zero, dot = d1 * ab1;
                if (!upright[first + k]) {
                    ab0 = Load(b.ab[0] + o);
                    ab2 = Load(b.ab[2] + o);
                    dot = d0 * ab0 + d1 * ab1 + d2 * ab2;
                }
                // The clamped dot / len2 (0 for a sphere), and the centre's offset from that
                // point of the segment. Where it is 0 the offset is the one from the
                // segment's start, bit for bit; a crowd's spheres sit below their capsules'
                // lower ends, so that is the usual case. The quotient is only needed
                // strictly between the ends: a dot at or above len2 clamps to 1, as the
                // rounded quotient would.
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
                    if (!upright[first + k]) {
                        d0 = d0 - ab0 * t;
                        d2 = d2 - ab2 * t;
                    }
                }
                const V reach = r + Load(b.radius + o);
                in &= (d0 * d0 + d1 * d1 + d2 * d2) <= reach * reach;
                Term& term = terms[k][h];
                term.x = c[0] - Load(b.pos[0] + o);
                term.y = c[1] - Load(b.pos[1] + o);
                term.z = c[2] - Load(b.pos[2] + o);
                term.mag2 = term.x * term.x + term.y * term.y + term.z * term.z;
                term.in = in;
            }
        }
        for (size_t k = 0; k < run; ++k) {
            for (int h = 0; h < kParts; ++h) {
                const Term& term = terms[k][h];
                // Vector3::Normalized of centre minus position, scaled by the radius: one
                // division (radius over length) in place of three, which rounds each term
                // a little differently. Lanes not added are masked after the division.
                const V mag = Sqrt(term.mag2);
                const M add = term.in & (mag > tiny);
                const V scale = V(M(r / mag) & add);
                sum[h][0] += term.x * scale;
                sum[h][1] += term.y * scale;
                sum[h][2] += term.z * scale;
                counted[h] += V(M(one) & term.in);
            }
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
