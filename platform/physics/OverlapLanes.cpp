#include "platform/physics/OverlapLanes.h"

#include <cmath>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define OVERLAP_LANES_WIDE 1
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#elif defined(__ARM_NEON)
#include <arm_neon.h>
#endif

// Every width must round as the others do: no fused multiply-adds (the build compiles this
// file with contraction off).

namespace platform::physics {
namespace {

// Four lanes at a time: SSE, wasm SIMD, NEON, or plain vectors.
namespace narrow {
using V = float __attribute__((vector_size(16)));
using M = int32_t __attribute__((vector_size(16)));
constexpr int kW = 4;

inline V Load(const float* p) {
    V v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}
// Correctly rounded, like std::sqrt.
inline V Sqrt(V x) {
#if defined(__SSE2__)
    return V(_mm_sqrt_ps(__m128(x)));
#elif defined(__wasm_simd128__)
    return V(wasm_f32x4_sqrt(v128_t(x)));
#elif defined(__ARM_NEON) && defined(__aarch64__)
    return V(vsqrtq_f32(float32x4_t(x)));
#else
    return V{std::sqrt(x[0]), std::sqrt(x[1]), std::sqrt(x[2]), std::sqrt(x[3])};
#endif
}
inline bool Any(M m) {
#if defined(__SSE2__)
    return _mm_movemask_ps(_mm_castsi128_ps(__m128i(m))) != 0;
#elif defined(__wasm_simd128__)
    return wasm_v128_any_true(v128_t(m));
#else
    return (m[0] | m[1] | m[2] | m[3]) != 0;
#endif
}
// The indices first + l of the lanes l set in `m`, in order, written from `out` on (with
// room for kW of them); returns how many.
inline size_t Compact(M m, uint32_t first, uint32_t* out) {
    size_t n = 0;
    for (int l = 0; l < kW; ++l) {
        out[n] = first + uint32_t(l);
        n += size_t(m[l] & 1);
    }
    return n;
}
#include "platform/physics/OverlapLanesLoop.inl"
}  // namespace narrow

#if OVERLAP_LANES_WIDE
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
inline size_t Compact(M m, uint32_t first, uint32_t* out) {
    size_t n = 0;
    for (int l = 0; l < kW; ++l) {
        out[n] = first + uint32_t(l);
        n += size_t(m[l] & 1);
    }
    return n;
}
#include "platform/physics/OverlapLanesLoop.inl"
}  // namespace wide
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx512f")
namespace widest {
using V = float __attribute__((vector_size(64)));
using M = int32_t __attribute__((vector_size(64)));
constexpr int kW = 16;

inline V Load(const float* p) {
    V v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}
// The masked form with a zero source: _mm512_sqrt_ps trips GCC 12's uninitialized warning.
inline V Sqrt(V x) {
    return V(_mm512_mask_sqrt_ps(_mm512_setzero_ps(), __mmask16(0xFFFF), __m512(x)));
}
inline bool Any(M m) {
    const __m512i v = __m512i(m);
    return _mm512_test_epi32_mask(v, v) != 0;
}
// One compress of the lane indices in place of a branch-free store per lane, the larger part
// of sorting a sphere's blocks. Writes all sixteen slots.
inline size_t Compact(M m, uint32_t first, uint32_t* out) {
    const __m512i v = __m512i(m);
    const __mmask16 k = _mm512_test_epi32_mask(v, v);
    const __m512i lanes =
        _mm512_add_epi32(_mm512_set1_epi32(int32_t(first)),
                         _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    _mm512_storeu_si512(out, _mm512_maskz_compress_epi32(k, lanes));
    return size_t(__builtin_popcount(k));
}
#include "platform/physics/OverlapLanesLoop.inl"
}  // namespace widest
#pragma GCC pop_options
#endif

}  // namespace

int WidestOverlapLanes() {
#if OVERLAP_LANES_WIDE
    static const int widest = __builtin_cpu_supports("avx512f") ? 16
                              : __builtin_cpu_supports("avx")   ? 8
                                                                : 4;
    return widest;
#else
    return 4;
#endif
}

void AccumulateOverlaps(const OverlapBlock* blocks, const OverlapBlockInfo* info, size_t count,
                        const OverlapSphere& s, uint32_t* scratch, OverlapLaneSums& out,
                        int lanes) {
    const int widest = WidestOverlapLanes();
    if (lanes <= 0 || lanes > widest) lanes = widest;
#if OVERLAP_LANES_WIDE
    if (lanes >= 16) return widest::Accumulate(blocks, info, count, s, scratch, out);
    if (lanes >= 8) return wide::Accumulate(blocks, info, count, s, scratch, out);
#endif
    narrow::Accumulate(blocks, info, count, s, scratch, out);
}

}  // namespace platform::physics
