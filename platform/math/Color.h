#pragma once

#include <cmath>
#include <iosfwd>
#include <stdexcept>

#include "platform/math/MathFunctions.h"

namespace platform {

/// Linear RGBA colour in floats, nominally 0..1 per channel.
struct Color {
    /// Red.
    float r = 0.0f;
    /// Green.
    float g = 0.0f;
    /// Blue.
    float b = 0.0f;
    /// Alpha (opacity).
    float a = 0.0f;

    /// Transparent black (0, 0, 0, 0), like Clear().
    constexpr Color() = default;
    /// An opaque colour: alpha 1.
    constexpr Color(float r_, float g_, float b_) : r(r_), g(g_), b(b_), a(1.0f) {}
    /// A colour from all four channels.
    constexpr Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}

    /// (1, 1, 1, 1).
    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    /// (0, 0, 0, 1).
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    /// (1, 0, 0, 1).
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    /// (0, 1, 0, 1).
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    /// (0, 0, 1, 1).
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    /// (1, 1, 0, 1).
    static constexpr Color Yellow() { return {1.0f, 1.0f, 0.0f, 1.0f}; }
    /// (0, 1, 1, 1).
    static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    /// (1, 0, 1, 1).
    static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    /// (0.5, 0.5, 0.5, 1).
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    /// Same as Gray().
    static constexpr Color Grey() { return Gray(); }
    /// (0, 0, 0, 0).
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    /// Channel by index (0 r, 1 g, 2 b, 3 a); throws std::out_of_range for any other index.
    constexpr float& operator[](int i) {
        if (i == 0) return r;
        if (i == 1) return g;
        if (i == 2) return b;
        if (i == 3) return a;
        throw std::out_of_range("Color index out of range (0..3)");
    }
    /// Channel by index (0 r, 1 g, 2 b, 3 a); throws std::out_of_range for any other index.
    constexpr float operator[](int i) const {
        if (i == 0) return r;
        if (i == 1) return g;
        if (i == 2) return b;
        if (i == 3) return a;
        throw std::out_of_range("Color index out of range (0..3)");
    }

    /// Per-channel a + (b - a) * t with t clamped to [0, 1].
    static constexpr Color Lerp(const Color& from, const Color& to, float t) {
        return LerpUnclamped(from, to, Math::Clamp01(t));
    }
    /// Per-channel a + (b - a) * t for any t.
    static constexpr Color LerpUnclamped(const Color& from, const Color& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
    }

    /// Opaque colour from hue (wraps, 1 is red again), saturation (clamped to 0..1) and value.
    static Color HSVToRGB(float h, float s, float v) {
        s = Math::Clamp01(s);
        if (s == 0.0f) return {v, v, v, 1.0f};
        const float h6 = Math::Repeat(h, 1.0f) * 6.0f;
        const float sector = std::floor(h6);
        const float f = h6 - sector;
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - s * f);
        const float t = v * (1.0f - s * (1.0f - f));
        switch (static_cast<int>(sector) % 6) {
            case 0:
                return {v, t, p, 1.0f};
            case 1:
                return {q, v, p, 1.0f};
            case 2:
                return {p, v, t, 1.0f};
            case 3:
                return {p, q, v, 1.0f};
            case 4:
                return {t, p, v, 1.0f};
            default:
                return {v, p, q, 1.0f};
        }
    }
    /// Hue, saturation and value (each 0..1 for channels in 0..1) of c; alpha is ignored.
    static void RGBToHSV(const Color& c, float& h, float& s, float& v) {
        const float mx = Math::Max(c.r, Math::Max(c.g, c.b));
        const float mn = Math::Min(c.r, Math::Min(c.g, c.b));
        const float delta = mx - mn;
        v = mx;
        s = mx > 0.0f ? delta / mx : 0.0f;
        if (delta <= 0.0f) {
            h = 0.0f;
            return;
        }
        float hue;
        if (mx == c.r)
            hue = (c.g - c.b) / delta;
        else if (mx == c.g)
            hue = 2.0f + (c.b - c.r) / delta;
        else
            hue = 4.0f + (c.r - c.g) / delta;
        hue /= 6.0f;
        h = hue < 0.0f ? hue + 1.0f : hue;
    }

    /// Channel-wise arithmetic and scaling.
    constexpr Color& operator+=(const Color& o) {
        r += o.r;
        g += o.g;
        b += o.b;
        a += o.a;
        return *this;
    }
    constexpr Color& operator-=(const Color& o) {
        r -= o.r;
        g -= o.g;
        b -= o.b;
        a -= o.a;
        return *this;
    }
    constexpr Color& operator*=(const Color& o) {
        r *= o.r;
        g *= o.g;
        b *= o.b;
        a *= o.a;
        return *this;
    }
    constexpr Color& operator*=(float s) {
        r *= s;
        g *= s;
        b *= s;
        a *= s;
        return *this;
    }

    friend constexpr Color operator+(Color x, const Color& y) { return x += y; }
    friend constexpr Color operator-(Color x, const Color& y) { return x -= y; }
    friend constexpr Color operator*(Color x, const Color& y) { return x *= y; }
    friend constexpr Color operator*(Color x, float s) { return x *= s; }
    friend constexpr Color operator*(float s, Color x) { return x *= s; }
    friend constexpr Color operator/(const Color& x, float s) {
        return {x.r / s, x.g / s, x.b / s, x.a / s};
    }
    /// Approximate equality: the sum of the squared channel differences is below 1e-10.
    friend constexpr bool operator==(const Color& x, const Color& y) {
        const float dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b, da = x.a - y.a;
        return dr * dr + dg * dg + db * db + da * da < 1e-10f;
    }
};

/// How test failures print it: the shortest text of each component.
void PrintTo(const Color& c, std::ostream* os);

}  // namespace platform
