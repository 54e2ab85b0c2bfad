/*
 * Keeps one global pseudo-random stream and shapes its raw 32-bit output into integers, points,
 * rotations and colours. A 64-bit seed is expanded into the four-word state, once at startup from
 * clock and system entropy and again whenever a caller seeds it. Draws advance that shared state,
 * so the same seed repeats results only if the calls also come in the same order.
 */
#include "platform/math/Random.h"

#include <chrono>
#include <cmath>
#include <random>

#include "platform/math/MathFunctions.h"

namespace platform {

namespace {

struct State {
    uint32_t s[4];
};

// Advances x through the reference, so successive calls give different words.
constexpr uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr State StateFromSeed(uint64_t seed) {
    State st{};
    uint64_t x = seed;
    const uint64_t a = SplitMix64(x);
    const uint64_t b = SplitMix64(x);
    st.s[0] = static_cast<uint32_t>(a);
    st.s[1] = static_cast<uint32_t>(a >> 32);
    st.s[2] = static_cast<uint32_t>(b);
    st.s[3] = static_cast<uint32_t>(b >> 32);
    // An all-zero state would only ever produce zeros.
    if ((st.s[0] | st.s[1] | st.s[2] | st.s[3]) == 0) st.s[0] = 1;
    return st;
}

// Constant-initialised, so draws made during static initialisation are still valid; the
// clock seed below replaces it before main.
State gState = StateFromSeed(0x243F6A8885A308D3ull);

uint64_t StartupSeed() {
    uint64_t seed =
        static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    try {
        std::random_device rd;
        seed ^= (static_cast<uint64_t>(rd()) << 32) | rd();
    } catch (...) {
        // No OS entropy source: the clock alone is random enough for gameplay.
    }
    return seed;
}

// Its constructor runs during static initialisation, so a seed set earlier in that phase is
// replaced.
struct StartupSeeder {
    StartupSeeder() { gState = StateFromSeed(StartupSeed()); }
} gStartupSeeder;

// k must be 1 to 31, since a shift by 32 is undefined.
constexpr uint32_t Rotl(uint32_t v, int k) {
    return (v << k) | (v >> (32 - k));
}

// Unbiased integer in [0, span) by multiply-and-reject.
uint32_t Below(uint32_t span) {
    uint64_t m = static_cast<uint64_t>(Random::NextBits()) * span;
    auto low = static_cast<uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span, the number of surplus low values to reject. For span 6 it is 4,
        // so low values 0 to 3 are redrawn. It is less than span, so the outer test skips the
        // division for most small spans.
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(Random::NextBits()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

}  // namespace

void Random::Seed(uint64_t seed) {
    gState = StateFromSeed(seed);
}

// One xoshiro128** step. The result and t are taken from s[1] before the updates below change it,
// and the order of the XORs is part of the algorithm.
uint32_t Random::NextBits() {
    uint32_t* s = gState.s;
    const uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

// Includes a and excludes b in either direction: Range(5, 2) has span 3 and yields 5, 4 or 3.
// Equal bounds return without using a draw. The 64-bit differences keep the widest int range from
// overflowing.
int Random::Range(int a, int b) {
    if (a == b) return a;
    if (a < b) {
        const auto span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
        return static_cast<int>(static_cast<int64_t>(a) + Below(span));
    }
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(a) - b);
    return static_cast<int>(static_cast<int64_t>(a) - Below(span));
}

// Redraws points from the enclosing cube until one falls in the ball, about 52% of tries, so the
// number of draws varies per call.
Vector3 Random::InsideUnitSphere() {
    for (;;) {
        const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    // Archimedes: z uniform on [-1, 1] and a uniform longitude cover the sphere evenly.
    const float z = Range(-1.0f, 1.0f);
    const float phi = Range(0.0f, 2.0f * Math::kPi);
    // Radius of the circle at height z, such as 0.8 for z = 0.6; the clamp keeps the root's
    // argument from going negative.
    const float r = std::sqrt(Math::Max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        const Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Quaternion Random::Rotation() {
    // Shoemake's uniform sampling of the unit 3-sphere.
    const float u1 = Value();
    const float u2 = Value() * 2.0f * Math::kPi;
    const float u3 = Value() * 2.0f * Math::kPi;
    // The squares of a and b sum to 1, which gives the quaternion unit length before rounding.
    const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quaternion(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3))
        .Normalized();
}

// Draws hue, saturation, value and alpha in that order; reordering them would change the colours a
// seed produces.
Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax,
                       float valueMin, float valueMax, float alphaMin, float alphaMax) {
    const float h = Math::Lerp(hueMin, hueMax, Value());
    const float s = Math::Lerp(saturationMin, saturationMax, Value());
    const float v = Math::Lerp(valueMin, valueMax, Value());
    Color c = Color::HSVToRGB(h, s, v);
    c.a = Math::Lerp(alphaMin, alphaMax, Value());
    return c;
}

}  // namespace platform
