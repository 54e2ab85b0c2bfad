/*
 * Exact geometric tests of world shapes against a ray, a sphere or another shape, picked by shape
 * kind in the three entry functions. Boxes and meshes are tested by moving the question into their
 * own rotated frame, which keeps lengths, so a ray distance found there holds in the world too.
 * Spheres and capsules are tested in world space, a capsule being a segment with a radius. Ray
 * directions must have unit length, since the formulas leave out the division by it. Overlap tests
 * compare squared distances and count bare contact as touching, whereas a ray that starts inside
 * or on a box, sphere or capsule does not hit it.
 */
#include "platform/physics/ShapeTests.h"

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/physics/MeshShapeData.h"

namespace platform::physics {
namespace {

// Entry of a ray into a sphere whose centre is c; the origin is known to be outside.
bool RaySphere(const btVector3& c, btScalar r, const btVector3& o, const btVector3& d,
               btScalar& t) {
    // Solves t*t + 2*b*t + cc = 0 and takes the smaller root. For a centre 5 ahead and radius 1, b
    // is -5, cc is 24 and disc is 1, which gives t = 4.
    const btVector3 m = o - c;
    const btScalar b = m.dot(d);
    const btScalar cc = m.length2() - r * r;
    // Outside the sphere and heading away from it, so both roots would lie behind the origin.
    if (cc > 0 && b > 0) return false;
    const btScalar disc = b * b - cc;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t > 0;
}

// Slab test: the ray is inside the box where its three per-axis intervals overlap. tNear is the
// latest entry and tFar the earliest exit; once they cross, the ray has missed.
bool RayBox(const WorldShape& s, const btVector3& origin, const btVector3& dir, btScalar maxT,
            btScalar& t, btVector3& normal) {
    const btMatrix3x3& basis = s.pose.getBasis();
    // A vector times the basis multiplies by its transpose, which is the inverse for a pure
    // rotation. The basis must therefore carry no scale.
    const btVector3 o = (origin - s.pose.getOrigin()) * basis;
    const btVector3 d = dir * basis;
    btScalar tNear = -BT_LARGE_FLOAT, tFar = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        const btScalar h = s.halfExtents[i];
        // A ray parallel to this pair of faces would divide by almost zero. It misses if it runs
        // outside them; otherwise this axis sets no limit.
        if (std::fabs(d[i]) < btScalar(1e-12)) {
            if (o[i] < -h || o[i] > h) return false;
            continue;
        }
        const btScalar inv = btScalar(1) / d[i];
        btScalar t1 = (-h - o[i]) * inv, t2 = (h - o[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        // The axis entered last is the face actually hit, so it is remembered for the normal. With
        // half extent 1 and a ray from x = -3 along +x, t1 is 2 and t2 is 4, so the entry is at 2.
        if (t1 > tNear) {
            tNear = t1;
            axis = i;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    // Starting inside (or on the surface) is no hit.
    if (axis < 0 || tNear <= 0 || tNear > maxT) return false;
    btVector3 n(0, 0, 0);
    // The face entered looks against the ray, so its sign is opposite to the direction on that
    // axis.
    n[axis] = d[axis] > 0 ? btScalar(-1) : btScalar(1);
    t = tNear;
    normal = basis * n;
    return true;
}

bool RaySphereShape(const WorldShape& s, const btVector3& o, const btVector3& d, btScalar maxT,
                    btScalar& t, btVector3& normal) {
    const btVector3& c = s.pose.getOrigin();
    // RaySphere relies on this check having turned away origins inside the sphere.
    if ((o - c).length2() <= s.radius * s.radius) return false;
    if (!RaySphere(c, s.radius, o, d, t) || t > maxT) return false;
    normal = (o + d * t - c) / s.radius;
    return true;
}

// Takes the nearest entry among the side wall and a full sphere at each end. Using whole spheres
// does no harm: they lie within the capsule, so they cannot be entered before it is.
bool RayCapsule(const WorldShape& s, const btVector3& o, const btVector3& d, btScalar maxT,
                btScalar& t, btVector3& normal) {
    btVector3 a, b;
    CapsuleSegment(s, a, b);
    const btScalar r = s.radius;
    if ((o - ClosestOnSegment(a, b, o)).length2() <= r * r) return false;
    btScalar best = BT_LARGE_FLOAT;
    // Outside the capsule means outside every part of it, so its entry is the earliest
    // entry into the side wall or either cap.
    const btVector3 ba = b - a;
    const btScalar baba = ba.length2();
    // An axis of almost no length has no side wall, and the end spheres alone give the answer.
    if (baba > btScalar(1e-12)) {
        const btVector3 oa = o - a;
        const btScalar bard = ba.dot(d), baoa = ba.dot(oa), rdoa = d.dot(oa);
        // Quadratic for an endless cylinder around the axis, multiplied through by baba so that
        // the axis needs no normalising. With a at the origin, b = (0,2,0), r = 0.5 and a ray from
        // (-3,1,0) along +x, qa is 4, qb -12, qc 35 and h 4, which gives tc = 2.5.
        const btScalar qa = baba - bard * bard;
        const btScalar qb = baba * rdoa - baoa * bard;
        const btScalar qc = baba * oa.length2() - baoa * baoa - r * r * baba;
        const btScalar h = qb * qb - qa * qc;
        // A ray almost parallel to the axis makes qa vanish. The wall is skipped then, because
        // such a ray can only come in through an end.
        if (qa > btScalar(1e-9) * baba && h >= 0) {
            const btScalar tc = (-qb - std::sqrt(h)) / qa;
            // Position along the axis scaled by baba, so 0 to baba is the stretch between the
            // ends. In the example above y is 2 out of 4, the middle of the wall.
            const btScalar y = baoa + tc * bard;
            if (tc > 0 && y >= 0 && y <= baba) best = tc;
        }
    }
    btScalar tc;
    if (RaySphere(a, r, o, d, tc)) best = std::min(best, tc);
    if (RaySphere(b, r, o, d, tc)) best = std::min(best, tc);
    if (best > maxT) return false;
    t = best;
    const btVector3 p = o + d * t;
    // Measuring from the nearest axis point gives the right normal for wall and caps alike, so it
    // does not matter which of them was hit.
    normal = (p - ClosestOnSegment(a, b, p)).normalized();
    return true;
}

// Two-sided triangle test in the mesh's scaled local frame.
struct MeshRayCallback : btTriangleCallback {
    btVector3 o, d, scale;
    // Starts as the cast's length and shrinks with each accepted hit, so the nearest triangle wins
    // in whatever order they arrive.
    btScalar best;
    btVector3 normal{0, 0, 0};
    bool hit = false;

    void processTriangle(btVector3* tri, int, int) override {
        // The shape holds unscaled vertices; scaling them here keeps t in world units.
        const btVector3 v0 = tri[0] * scale, v1 = tri[1] * scale, v2 = tri[2] * scale;
        const btVector3 e1 = v1 - v0, e2 = v2 - v0;
        const btVector3 p = d.cross(e2);
        const btScalar det = e1.dot(p);
        // The determinant is near zero when the ray runs along the triangle's plane or the
        // triangle has no area. Its sign is not tested, which is what makes the test two-sided.
        if (std::fabs(det) < btScalar(1e-12)) return;
        const btScalar inv = btScalar(1) / det;
        const btVector3 tv = o - v0;
        const btScalar u = tv.dot(p) * inv;
        if (u < 0 || u > 1) return;
        const btVector3 q = tv.cross(e1);
        const btScalar v = d.dot(q) * inv;
        if (v < 0 || u + v > 1) return;
        const btScalar t = e2.dot(q) * inv;
        // Written as a negation so that a NaN distance is refused as well.
        if (!(t > 0) || t > best) return;
        best = t;
        btVector3 n = e1.cross(e2).normalized();
        // Winding order may point the normal either way, so it is turned against the ray.
        if (n.dot(d) > 0) n = -n;
        normal = n;
        hit = true;
    }
};

// Needs a non-null mesh and a scale without zero components, since the ray's ends are divided by
// it.
bool RayMesh(const WorldShape& s, const btVector3& origin, const btVector3& dir, btScalar maxT,
             btScalar& t, btVector3& normal) {
    const btMatrix3x3& basis = s.pose.getBasis();
    MeshRayCallback cb;
    cb.o = (origin - s.pose.getOrigin()) * basis;
    cb.d = dir * basis;
    cb.scale = s.meshScale;
    cb.best = maxT;
    // Bullet walks its tree in unscaled coordinates, so only the ends of the cast are divided by
    // the scale. The callback keeps the undivided ray: at scale 2, a surface 3 units away in the
    // shape is reported at 6.
    const btVector3 from = cb.o / s.meshScale;
    const btVector3 to = (cb.o + cb.d * maxT) / s.meshScale;
    s.mesh->Shape()->performRaycast(&cb, from, to);
    if (!cb.hit) return false;
    t = cb.best;
    // The scale is already in the normal through the scaled edges, so only the rotation remains to
    // be applied.
    normal = basis * cb.normal;
    return true;
}

// Finds which part of the triangle p is nearest to: a corner, an edge or the face. The order
// matters, because each edge test relies on the corners before it having been ruled out, and the
// face is what remains.
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b,
                            const btVector3& c) {
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const btScalar vc = d1 * d4 - d3 * d2;
    // Beside edge ab the answer is the projection onto it. For a = (0,0,0), b = (1,0,0), c =
    // (0,1,0) and p = (0.5,-1,0), d1 is 0.5 and d3 is -0.5, so the point is halfway along.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const btScalar va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // The three values are proportional to the weights of the corners. With the same triangle and
    // p = (0.25,0.25,1), va is 0.5 and vb and vc are 0.25, which gives (0.25,0.25,0).
    const btScalar denom = btScalar(1) / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

struct MeshSphereCallback : btTriangleCallback {
    btVector3 c, scale;
    btScalar r2;
    bool hit = false;

    void processTriangle(btVector3* tri, int, int) override {
        // The callback has no return value with which to end Bullet's walk, so later triangles are
        // skipped cheaply here.
        if (hit) return;
        const btVector3 q = ClosestOnTriangle(c, tri[0] * scale, tri[1] * scale, tri[2] * scale);
        hit = (q - c).length2() <= r2;
    }
};

bool SphereMesh(const WorldShape& s, const btVector3& center, btScalar radius) {
    MeshSphereCallback cb;
    cb.c = (center - s.pose.getOrigin()) * s.pose.getBasis();
    cb.scale = s.meshScale;
    cb.r2 = radius * radius;
    const btVector3 r(radius, radius, radius);
    // Bullet wants the search box in unscaled coordinates. At scale 2, a sphere at 4 with radius 1
    // searches from 1.5 to 2.5; the corners keep their order only while the scale is positive.
    s.mesh->Shape()->processAllTriangles(&cb, (cb.c - r) / s.meshScale, (cb.c + r) / s.meshScale);
    return cb.hit;
}

// Squared distance between segments [p1, q1] and [p2, q2].
btScalar SegmentSegment2(const btVector3& p1, const btVector3& q1, const btVector3& p2,
                         const btVector3& q2) {
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    const btScalar tiny = btScalar(1e-12);
    btScalar s = 0, t = 0;
    // Segments of almost no length are treated as points, which keeps a and e out of the divisions
    // below.
    if (a <= tiny && e <= tiny) return r.length2();
    if (a <= tiny) {
        t = std::clamp(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= tiny) {
            s = std::clamp(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2);
            const btScalar denom = a * e - b * b;
            // The denominator shrinks with the angle between the segments, so the threshold is
            // relative to their lengths. For parallel ones s can start at 0, because t is derived
            // from it next.
            s = denom > tiny * a * e ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1))
                                     : btScalar(0);
            t = (b * s + f) / e;
            // Clamping t moves the point on the second segment, so the best s has to be worked out
            // again for that end.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).length2();
}

// Squared distance from the box (half-extents h, centred at the origin of its frame) to the
// point p(t) = p + d t, t in [0, 1], written as a sum over axes of the part outside the slab.
btScalar OutsideBox2(const btVector3& h, const btVector3& p, const btVector3& d, btScalar t) {
    btScalar sum = 0;
    for (int i = 0; i < 3; ++i) {
        const btScalar x = std::fabs(p[i] + d[i] * t) - h[i];
        if (x > 0) sum += x * x;
    }
    return sum;
}

// Whether a segment comes within sqrt(r2) of a box. The squared distance is convex along
// the segment and a quadratic between the points where the segment crosses a face plane, so
// the least value is the best of each piece's own minimum; the first piece found close
// enough ends the search (an end point often is).
bool SegmentNearBox(const WorldShape& box, const btVector3& a, const btVector3& b, btScalar r2) {
    const btMatrix3x3& basis = box.pose.getBasis();
    const btVector3 p = (a - box.pose.getOrigin()) * basis;
    const btVector3 d = ((b - box.pose.getOrigin()) * basis) - p;
    const btVector3& h = box.halfExtents;
    if (OutsideBox2(h, p, d, 0) <= r2 || OutsideBox2(h, p, d, 1) <= r2) return true;
    // Room for both ends and two face planes on each of three axes.
    std::array<btScalar, 8> cuts{};
    size_t n = 0;
    cuts[n++] = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < btScalar(1e-12)) continue;
        for (const btScalar plane : {-h[i], h[i]}) {
            const btScalar t = (plane - p[i]) / d[i];
            if (t > 0 && t < 1) cuts[n++] = t;
        }
    }
    cuts[n++] = 1;
    // At most eight values: an insertion sort.
    for (size_t i = 1; i < n; ++i) {
        for (size_t j = i; j > 0 && cuts[j] < cuts[j - 1]; --j)
            std::swap(cuts[j], cuts[j - 1]);
    }
    for (size_t k = 0; k + 1 < n; ++k) {
        const btScalar lo = cuts[k], hi = cuts[k + 1];
        // A segment crossing two planes at once, as at a box edge, leaves a piece of no length.
        if (hi - lo <= 0) continue;
        const btScalar mid = (lo + hi) * btScalar(0.5);
        // On this piece each axis is below, inside or above its slab throughout.
        btScalar num = 0, den = 0;
        for (int i = 0; i < 3; ++i) {
            const btScalar x = p[i] + d[i] * mid;
            if (x > h[i]) {
                num += (p[i] - h[i]) * d[i];
                den += d[i] * d[i];
            } else if (x < -h[i]) {
                num += (p[i] + h[i]) * d[i];
                den += d[i] * d[i];
            }
        }
        // Zero of the derivative, held within the piece. With half extents 1, p = (0,3,0) and d =
        // (3,-3,0), the piece from 1/3 to 2/3 has num -9 and den 18, so t is 0.5 and the squared
        // distance 0.5. When den is 0 the distance is constant here and the middle will do.
        const btScalar t = den > 0 ? std::clamp(-num / den, lo, hi) : mid;
        if (OutsideBox2(h, p, d, t) <= r2) return true;
    }
    return false;
}

// Separating-axis test of two boxes; touching faces count as overlap.
bool BoxesTouch(const WorldShape& a, const WorldShape& b) {
    const btMatrix3x3& A = a.pose.getBasis();
    const btMatrix3x3& B = b.pose.getBasis();
    const btVector3& ea = a.halfExtents;
    const btVector3& eb = b.halfExtents;
    // b's axes and centre in a's frame; the epsilon keeps near-parallel edge pairs from
    // inventing a separating axis out of rounding.
    const btMatrix3x3 R = A.transposeTimes(B);
    const btVector3 t = (b.pose.getOrigin() - a.pose.getOrigin()) * A;
    btScalar absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            absR[i][j] = std::fabs(R[i][j]) + btScalar(1e-6);
    }
    // The face directions of a: the boxes are apart if the centre distance exceeds both reaches
    // along one of them. Unit cubes 1 apart have reaches of 0.5 each and still touch.
    for (int i = 0; i < 3; ++i) {
        const btScalar rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const btScalar tj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::fabs(tj) > ra + eb[j]) return false;
    }
    // The nine cross products of an edge of a with an edge of b, needed for boxes that meet edge
    // to edge. An edge has no reach along its own cross product, so only the other two axes of
    // each box count.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const btScalar rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const btScalar d = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::fabs(d) > ra + rb) return false;
        }
    }
    return true;
}

}  // namespace

// Pairs that involve a mesh are not tested and come back as false. After the swap a's kind is
// never earlier than b's, so the recursion goes one level deep and each later line can count on
// the kinds ruled out above it.
bool ShapesTouch(const WorldShape& a, const WorldShape& b) {
    if (a.kind == ShapeKind::Mesh || b.kind == ShapeKind::Mesh) return false;
    // Each pair of kinds once, ordered so that a's kind comes later (box, sphere, capsule).
    if (int(a.kind) < int(b.kind)) return ShapesTouch(b, a);
    if (b.kind == ShapeKind::Sphere) return SphereTouchesShape(a, b.pose.getOrigin(), b.radius);
    if (a.kind == ShapeKind::Sphere) return SphereTouchesShape(b, a.pose.getOrigin(), a.radius);
    if (b.kind == ShapeKind::Capsule) {
        const btScalar r = a.radius + b.radius;
        return SegmentSegment2(a.capA, a.capB, b.capA, b.capB) <= r * r;
    }
    if (a.kind == ShapeKind::Capsule) return SegmentNearBox(b, a.capA, a.capB, a.radius * a.radius);
    return BoxesTouch(a, b);
}

btVector3 ClosestOnSegment(const btVector3& a, const btVector3& b, const btVector3& p) {
    const btVector3 ab = b - a;
    const btScalar len2 = ab.length2();
    // With both ends in one place there is no direction to divide by, and a capsule of that form
    // behaves as a sphere.
    if (len2 <= btScalar(0)) return a;
    const btScalar t = std::clamp((p - a).dot(ab) / len2, btScalar(0), btScalar(1));
    return a + ab * t;
}

// The ends are read as stored, not worked out from the pose, so they must be updated whenever the
// pose changes.
void CapsuleSegment(const WorldShape& s, btVector3& a, btVector3& b) {
    a = s.capA;
    b = s.capB;
}

// `t` and `normal` mean something only after a true return; a sphere beyond maxT, for one, has
// already written `t`.
bool RayHitsShape(const WorldShape& shape, const btVector3& origin, const btVector3& dir,
                  btScalar maxT, btScalar& t, btVector3& normal) {
    switch (shape.kind) {
        case ShapeKind::Box:
            return RayBox(shape, origin, dir, maxT, t, normal);
        case ShapeKind::Sphere:
            return RaySphereShape(shape, origin, dir, maxT, t, normal);
        case ShapeKind::Capsule:
            return RayCapsule(shape, origin, dir, maxT, t, normal);
        case ShapeKind::Mesh:
            return RayMesh(shape, origin, dir, maxT, t, normal);
    }
    return false;
}

bool SphereTouchesShape(const WorldShape& shape, const btVector3& center, btScalar radius) {
    switch (shape.kind) {
        case ShapeKind::Box: {
            const btVector3 local = (center - shape.pose.getOrigin()) * shape.pose.getBasis();
            const btVector3& h = shape.halfExtents;
            // Clamping gives the box point nearest to the centre, and a centre inside is its own
            // nearest point at distance 0. With half extent 1, a centre at x = 3 and radius 2
            // gives 4 <= 4, which touches.
            const btVector3 q(std::clamp(local.x(), -h.x(), h.x()),
                              std::clamp(local.y(), -h.y(), h.y()),
                              std::clamp(local.z(), -h.z(), h.z()));
            return (q - local).length2() <= radius * radius;
        }
        case ShapeKind::Sphere: {
            const btScalar r = radius + shape.radius;
            return (center - shape.pose.getOrigin()).length2() <= r * r;
        }
        case ShapeKind::Capsule: {
            btVector3 a, b;
            CapsuleSegment(shape, a, b);
            const btScalar r = radius + shape.radius;
            return (center - ClosestOnSegment(a, b, center)).length2() <= r * r;
        }
        case ShapeKind::Mesh:
            return SphereMesh(shape, center, radius);
    }
    return false;
}

}  // namespace platform::physics
