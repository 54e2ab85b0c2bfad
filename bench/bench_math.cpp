/*
 * Times single operations of the math types: rotating vectors, building and converting
 * quaternions, inverting transforms, interpolating and drawing random numbers. Apart from the
 * random draws, each benchmark walks the same 1024 points and reports its items per second per
 * operation, so the figures compare directly.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/math/MathTypes.h"

namespace {

using namespace platform;

// Reseeds on each call, so all benchmarks and runs get the same points. They lie within 10 units
// of the origin.
std::vector<Vector3> Points(int n) {
    Random::Seed(1);
    std::vector<Vector3> v(static_cast<size_t>(n));
    for (Vector3& p : v)
        p = Random::InsideUnitSphere() * 10.0f;
    return v;
}

void BM_QuaternionRotateVector(benchmark::State& state) {
    const std::vector<Vector3> pts = Points(1024);
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    for (auto _ : state) {
        for (const Vector3& p : pts)
            benchmark::DoNotOptimize(q * p);
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_QuaternionRotateVector);

void BM_LookRotation(benchmark::State& state) {
    const std::vector<Vector3> pts = Points(1024);
    for (auto _ : state) {
        for (const Vector3& p : pts)
            benchmark::DoNotOptimize(Quaternion::LookRotation(p));
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_LookRotation);

void BM_EulerRoundTrip(benchmark::State& state) {
    const std::vector<Vector3> pts = Points(1024);
    for (auto _ : state) {
        // Point components reach at most 10 in size, so the factor 36 spreads the angles over -360
        // to 360 degrees.
        for (const Vector3& p : pts)
            benchmark::DoNotOptimize(Quaternion::Euler(p * 36.0f).EulerAngles());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_EulerRoundTrip);

void BM_TrsAndInverse(benchmark::State& state) {
    const std::vector<Vector3> pts = Points(1024);
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    for (auto _ : state) {
        for (const Vector3& p : pts)
            benchmark::DoNotOptimize(Matrix4x4::TRS(p, q, Vector3::One()).Inverse());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_TrsAndInverse);

void BM_Vector3LerpNormalize(benchmark::State& state) {
    const std::vector<Vector3> pts = Points(1024);
    for (auto _ : state) {
        // Each step needs the previous result, so this measures a dependent chain; keeping the
        // final value is enough to stop the compiler from dropping the loop.
        Vector3 acc;
        for (const Vector3& p : pts)
            acc = Vector3::Lerp(acc, p, 0.3f).Normalized();
        benchmark::DoNotOptimize(acc);
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_Vector3LerpNormalize);

void BM_RandomRange(benchmark::State& state) {
    Random::Seed(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Random::Range(-1.0f, 1.0f));
        benchmark::DoNotOptimize(Random::Range(0, 10));
    }
    // Two draws per iteration, one from the float overload and one from the integer overload.
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_RandomRange);

}  // namespace

BENCHMARK_MAIN();
