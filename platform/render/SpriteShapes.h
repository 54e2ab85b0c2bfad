#pragma once

#include <algorithm>
#include <cmath>

#include "platform/math/Vector2.h"

// Signed distances in pixels (negative inside) of the shapes UI sprites are drawn from.
namespace platform::sprite_shapes {

inline float Length(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
inline float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}

/// Disc of radius r around c.
inline float Circle(Vector2 p, Vector2 c, float r) {
    return Length(p - c) - r;
}

/// Box of half-size h around c with corners rounded by r.
inline float RoundBox(Vector2 p, Vector2 c, Vector2 h, float r) {
    const Vector2 q(std::fabs(p.x - c.x) - h.x + r, std::fabs(p.y - c.y) - h.y + r);
    const Vector2 outside(std::max(q.x, 0.0f), std::max(q.y, 0.0f));
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

/// Stroke of radius r from a to b (a capsule).
inline float Segment(Vector2 p, Vector2 a, Vector2 b, float r) {
    const Vector2 pa = p - a, ba = b - a;
    const float d = Dot(ba, ba);
    const float h = d > 0.0f ? std::clamp(Dot(pa, ba) / d, 0.0f, 1.0f) : 0.0f;
    return Length(pa - ba * h) - r;
}

/// Triangle a, b, c (any winding).
inline float Triangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    const Vector2 e0 = b - a, e1 = c - b, e2 = a - c;
    const Vector2 v0 = p - a, v1 = p - b, v2 = p - c;
    auto proj = [](Vector2 v, Vector2 e) {
        const float t = std::clamp(Dot(v, e) / Dot(e, e), 0.0f, 1.0f);
        return v - e * t;
    };
    const Vector2 pq0 = proj(v0, e0), pq1 = proj(v1, e1), pq2 = proj(v2, e2);
    const float s = e0.x * e2.y - e0.y * e2.x > 0.0f ? 1.0f : -1.0f;
    const float d0 = Dot(pq0, pq0), d1 = Dot(pq1, pq1), d2 = Dot(pq2, pq2);
    const float c0 = s * (v0.x * e0.y - v0.y * e0.x);
    const float c1 = s * (v1.x * e1.y - v1.y * e1.x);
    const float c2 = s * (v2.x * e2.y - v2.y * e2.x);
    const float d = std::sqrt(std::min(d0, std::min(d1, d2)));
    return std::min(c0, std::min(c1, c2)) > 0.0f ? -d : d;
}

/// Five-pointed star around c, outer radius r, inner radius r * inner.
inline float Star(Vector2 p, Vector2 c, float r, float inner) {
    // Fold into one of ten wedges and measure against the edge from tip to notch.
    const float pi = 3.14159265f;
    Vector2 q = p - c;
    float a = std::atan2(q.x, q.y);
    const float wedge = 2.0f * pi / 10.0f;
    a = std::fmod(std::fabs(a), 2.0f * wedge);
    if (a > wedge) a = 2.0f * wedge - a;
    const float len = Length(q);
    q = Vector2(std::sin(a) * len, std::cos(a) * len);
    const Vector2 tip(0.0f, r);
    const Vector2 notch(std::sin(wedge) * r * inner, std::cos(wedge) * r * inner);
    const Vector2 e = notch - tip, w = q - tip;
    const float t = std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
    const float dist = Length(w - e * t);
    const float side = e.x * w.y - e.y * w.x;
    return side > 0.0f ? dist : -dist;
}

/// Ring (outline) of a shape: |d| - half the thickness.
inline float Ring(float d, float thickness) {
    return std::fabs(d) - thickness * 0.5f;
}

/// Arc of a ring around c between two angles (degrees, counter-clockwise from +x).
inline float Arc(Vector2 p, Vector2 c, float r, float thickness, float fromDeg, float toDeg) {
    const Vector2 q = p - c;
    float a = std::atan2(q.y, q.x) * 57.29578f;
    if (a < fromDeg) a += 360.0f;
    if (a >= fromDeg && a <= toDeg) return std::fabs(Length(q) - r) - thickness * 0.5f;
    const float ra = fromDeg * 0.017453292f, rb = toDeg * 0.017453292f;
    const Vector2 ea = c + Vector2(std::cos(ra), std::sin(ra)) * r;
    const Vector2 eb = c + Vector2(std::cos(rb), std::sin(rb)) * r;
    return std::min(Length(p - ea), Length(p - eb)) - thickness * 0.5f;
}

}  // namespace platform::sprite_shapes
