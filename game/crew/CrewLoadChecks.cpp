/*
 * Adds a check to scene loading that warns when a crew's track begins with no ground in reach. One
 * walk over the object tree collects the world boxes of ground colliders together with the crews;
 * the first control point of each crew's track is then tested against those boxes. The boxes
 * enclose their colliders, often loosely, so the absence of a warning does not prove that a ray
 * would hit.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/crew/CrewController.h"
#include "game/track/SplineController.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/LoadChecks.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"

// A crew whose track starts over nothing runs, but its followers drop off the world at once
// and the level is lost without a word; the scene says so as it loads.
namespace Korvane {
namespace {

using platform::Vector3;

// Starts inside out, so the first Add sets both corners. A box that never receives a point, such
// as that of a mesh without vertices, contains no position and matches nothing.
struct Box {
    Vector3 lo{1e30f, 1e30f, 1e30f};
    Vector3 hi{-1e30f, -1e30f, -1e30f};
    void Add(const Vector3& p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
};

// The world box of a collider the followers' ground probe can hit, or false.
bool GroundBox(const platform::Collider& c, Box& out) {
    if (c.isTrigger) return false;
    const platform::SceneObject& o = c.Owner();
    // Must stay in step with GroundMask in PathFollower.cpp, or the check would judge other
    // colliders than the probes hit.
    if ((platform::LayerMask::GetMask({"Default"}) & (1 << o.Layer())) == 0) return false;
    const platform::Matrix4x4 m = o.GetTransform().LocalToWorld();
    // Each bit of `i` picks the sign on one axis: 5 is binary 101, giving +x, -y, +z. All eight
    // corners are transformed because under a rotation any of them may become an extreme.
    auto corners = [&](const Vector3& center, const Vector3& half) {
        for (int i = 0; i < 8; ++i) {
            const Vector3 d{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                            (i & 4) ? half.z : -half.z};
            out.Add(m.MultiplyPoint(center + d));
        }
    };
    if (auto* b = dynamic_cast<const platform::BoxCollider*>(&c)) {
        corners(b->center, b->size * 0.5f);
    } else if (auto* s = dynamic_cast<const platform::SphereCollider*>(&c)) {
        corners(s->center, Vector3::One() * s->radius);
    } else if (auto* k = dynamic_cast<const platform::CapsuleCollider*>(&c)) {
        // Uses a cube that holds the capsule whichever axis it lies along: radius 0.5 and height 2
        // give a half-size of 1.5.
        corners(k->center, Vector3::One() * (k->radius + k->height * 0.5f));
    } else if (auto* mesh = dynamic_cast<const platform::MeshCollider*>(&c)) {
        for (const Vector3& v : mesh->vertices)
            out.Add(m.MultiplyPoint(v));
    } else {
        return false;
    }
    return true;
}

// Depth-first over the object and all its descendants, filling both lists in one pass; no crew can
// be judged until every root has been gathered.
void Gather(const platform::SceneObject& o, std::vector<Box>& ground,
            std::vector<const CrewController*>& crews) {
    for (size_t i = 0; i < o.ComponentCount(); ++i) {
        const platform::Component& c = o.ComponentAt(i);
        if (auto* collider = dynamic_cast<const platform::Collider*>(&c)) {
            Box b;
            if (GroundBox(*collider, b)) ground.push_back(b);
        } else if (auto* crew = dynamic_cast<const CrewController*>(&c)) {
            crews.push_back(crew);
        }
    }
    for (size_t i = 0; i < o.ChildCount(); ++i)
        Gather(o.Child(i), ground, crews);
}

void CheckGroundUnderCrews(std::span<platform::SceneObject* const> roots,
                           platform::LoadReport& report) {
    std::vector<Box> ground;
    std::vector<const CrewController*> crews;
    for (const platform::SceneObject* r : roots)
        Gather(*r, ground, crews);
    for (const CrewController* crew : crews) {
        const SplineController* track = crew->spline.Get();
        // These crews have nothing to test: no track or no first point, or no followers to fall.
        // GuysShape reports a missing track itself.
        if (!track || track->controlPoints.empty() || crew->totGuys <= 0) continue;
        const Vector3 start = track->controlPoints.front().pos;
        // As the followers probe: from 4 above down to 8 below.
        const bool under = std::any_of(ground.begin(), ground.end(), [&](const Box& b) {
            // For a start at height 0, a box with its top at -1 passes, one with its top at -10 is
            // out of reach, and one whose bottom is at 5 lies above the probe. The 4 and 8 repeat
            // the ray of PathFollower::GroundProbe, 12 long from 4 above, and have to change with
            // it.
            return start.x >= b.lo.x && start.x <= b.hi.x && start.z >= b.lo.z &&
                   start.z <= b.hi.z && b.hi.y >= start.y - 8.0f && b.lo.y <= start.y + 4.0f;
        });
        if (under) continue;
        report.Warning(
            *crew, "spline",
            "CrewController '" + crew->Owner().Name() + "': no collider on the Default " +
                "layer lies under the start of its track (" + platform::DataNumber(start.x) + ", " +
                platform::DataNumber(start.y) + ", " + platform::DataNumber(start.z) +
                "), so the followers fall away as the level starts");
    }
}

// The constant exists for its initializer, which registers the check during static initialization.
[[maybe_unused]] const bool kChecks = platform::LoadChecks::AddSceneCheck(&CheckGroundUnderCrews);

}  // namespace
}  // namespace Korvane
