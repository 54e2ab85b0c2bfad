/*
 * Turns a level's scene file into a flat layout: track markers, crew settings, the gate's place
 * and boxes for pools, obstacles and pickups. It works in two passes. The walk goes down the
 * object tree, carrying each parent's pose, and gathers world points; only then is the track built
 * and the points projected onto it, because an object may come before the markers in the file.
 * Each shape ends as a range along the track and a range across it.
 */
#include "app/crewrun/BotLayout.h"

#include <algorithm>
#include <cmath>

namespace crewrun {

using platform::Vector3;

namespace {

// A flat pose: the layout only turns things about the up axis.
struct Pose {
    Vector3 position;
    float yaw = 0.0f;  // degrees
    Vector3 scale = Vector3::One();

    // Scales first, then turns, then moves. At a yaw of 90 the local point (0, 0, 1) lands one
    // unit along +x from the position.
    Vector3 Apply(const Vector3& local) const {
        const float r = yaw * 0.017453292f;
        const Vector3 s{local.x * scale.x, local.y * scale.y, local.z * scale.z};
        return position + Vector3{s.x * std::cos(r) + s.z * std::sin(r), s.y,
                                  -s.x * std::sin(r) + s.z * std::cos(r)};
    }
};

// Values read with a fallback when absent or of another type: the game's loader has judged
// the file already and named any mistake; the layout never throws over one.
const nlohmann::json& At(const nlohmann::json& j, const char* key) {
    // Static because callers get a reference. Looking up a key in this null gives the null again,
    // so lookups can be chained without checks.
    static const nlohmann::json none;
    if (!j.is_object()) return none;
    const auto it = j.find(key);
    return it != j.end() ? *it : none;
}

std::string Str(const nlohmann::json& j, const char* key) {
    const nlohmann::json& v = At(j, key);
    return v.is_string() ? v.get<std::string>() : std::string();
}

float Num(const nlohmann::json& j, const char* key, float fallback) {
    const nlohmann::json& v = At(j, key);
    return v.is_number() ? v.get<float>() : fallback;
}

bool Flag(const nlohmann::json& j, const char* key, bool fallback) {
    const nlohmann::json& v = At(j, key);
    return v.is_boolean() ? v.get<bool>() : fallback;
}

// All or nothing: an array of two numbers, or one with a string in it, gives the whole fallback.
Vector3 Vec(const nlohmann::json& j, Vector3 fallback) {
    if (!j.is_array() || j.size() != 3) return fallback;
    for (const auto& e : j)
        if (!e.is_number()) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// Under a parent at x 10 with scale 2 and no turn, a child at x 3 lands at x 16. Yaws add up, and
// scales multiply axis by axis.
Pose Child(const Pose& parent, const nlohmann::json& entry) {
    const nlohmann::json& t = At(entry, "transform");
    Pose p;
    p.position = parent.Apply(Vec(At(t, "position"), Vector3::Zero()));
    p.yaw = parent.yaw + Vec(At(t, "rotation"), Vector3::Zero()).y;
    const Vector3 s = Vec(At(t, "scale"), Vector3::One());
    p.scale = {parent.scale.x * s.x, parent.scale.y * s.y, parent.scale.z * s.z};
    return p;
}

// The array under `key`, or an empty one: by reference, since a level's object lists hold
// the whole level and `value()` would copy them at every depth.
const nlohmann::json& ListOf(const nlohmann::json& j, const char* key) {
    static const nlohmann::json empty = nlohmann::json::array();
    const auto it = j.find(key);
    return it != j.end() && it->is_array() ? *it : empty;
}

// Returns the first match, as a pointer into the scene's JSON, so it is valid only while that
// stays alive and unchanged.
const nlohmann::json* FindComponent(const nlohmann::json& entry, const char* type) {
    const auto list = entry.find("components");
    if (list == entry.end() || !list->is_array()) return nullptr;
    for (const auto& c : *list)
        if (Str(c, "type") == type) return &c;
    return nullptr;
}

const nlohmann::json& Fields(const nlohmann::json* component) {
    static const nlohmann::json none = nlohmann::json::object();
    return component ? At(*component, "fields") : none;
}

struct Walker {
    BotLayout& out;
    std::vector<Vector3> sectionMarkers;
    // World points each area covers, resolved against the track once it is known.
    std::vector<std::pair<BotLayout::Kind, std::vector<Vector3>>> shapes;
    std::optional<Vector3> gate;

    // Corners of a unit box under `pose`, optionally swept along `sweep`.
    void Footprint(BotLayout::Kind kind, const Pose& pose, Vector3 boxSize,
                   Vector3 sweep = Vector3::Zero()) {
        // Four corners, each with its copy moved by `sweep`, so the points span the start and the
        // end of the movement. The sweep is added in world axes, not turned by the pose.
        std::vector<Vector3> pts;
        for (float x : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f}) {
                const Vector3 p = pose.Apply({x * boxSize.x, 0, z * boxSize.z});
                pts.push_back(p);
                pts.push_back(p + sweep);
            }
        shapes.emplace_back(kind, std::move(pts));
    }

    // Gathers the centre and rim points every 10 degrees, measured from +x towards +z. The centre
    // keeps a partial sector reaching back to its middle, and the small allowance on the end angle
    // keeps float error from dropping the last point.
    void Circle(BotLayout::Kind kind, const Vector3& center, float radius, float fromDeg = 0,
                float toDeg = 360) {
        std::vector<Vector3> pts{center};
        for (float a = fromDeg; a <= toDeg + 0.01f; a += 10.0f) {
            const float r = a * 0.017453292f;
            pts.push_back(center + Vector3{std::cos(r) * radius, 0, std::sin(r) * radius});
        }
        shapes.emplace_back(kind, std::move(pts));
    }

    void Visit(const nlohmann::json& entry, const Pose& parent, const nlohmann::json* parentEntry) {
        const Pose pose = Child(parent, entry);
        const std::string name = Str(entry, "name");
        if (const auto* crew = FindComponent(entry, "Korvane::CrewController")) {
            const auto& f = Fields(crew);
            // The current value is the fallback, so an absent field keeps the default.
            out.maxOffsetX = Num(f, "maxOffsetX", out.maxOffsetX);
            out.speed = Num(f, "speed", out.speed);
        }
        if (FindComponent(entry, "Korvane::MapManager")) {
            for (const auto& section : ListOf(entry, "children")) {
                const Pose sp = Child(pose, section);
                std::vector<Vector3> found;
                for (const auto& m : ListOf(section, "children"))
                    if (Str(m, "name").find("Path_") != std::string::npos)
                        found.push_back(Child(sp, m).position);
                // Nearest first from the end so far, as the game pairs them.
                if (!out.markers.empty()) {
                    // Taken before this section adds its own markers, so all its points are ranked
                    // from one place. The first section has no end to start from and keeps the
                    // file's order.
                    const Vector3 from = out.markers.back().point;
                    std::sort(found.begin(), found.end(), [&](const Vector3& a, const Vector3& b) {
                        return Vector3::Distance(a, from) < Vector3::Distance(b, from);
                    });
                }
                // Points go in pairs, a marker and then its handle: five points give three
                // markers, the last without a handle.
                for (size_t i = 0; i < found.size(); i += 2) {
                    TrackMarker tm{found[i], {}, i + 1 < found.size()};
                    if (tm.hasHandle) tm.handle = found[i + 1];
                    out.markers.push_back(tm);
                }
            }
            // The map's children have been read as sections above and are not walked again as
            // ordinary objects.
            return;
        }
        if (const auto* water = FindComponent(entry, "Korvane::WaterComponent")) {
            const bool fresh = Flag(Fields(water), "isWater", false);
            Footprint(fresh ? BotLayout::Kind::FreshPool : BotLayout::Kind::ColorPool, pose,
                      {3, 0, 3});
        }
        if (Str(entry, "template").find("Waiting") != std::string::npos)
            Circle(BotLayout::Kind::Pickup, pose.position, 0.6f);
        if (Str(entry, "tag") == "Filter") gate = pose.position;
        if (Str(entry, "tag") == "Obstacle") {
            const auto moving = Fields(FindComponent(entry, "Korvane::Moving"));
            // The swing settings sit on the parent, which acts as the post; a top-level obstacle
            // has no parent and so does not swing.
            const auto swing = parentEntry
                                   ? Fields(FindComponent(*parentEntry, "Korvane::MovingAdvanced"))
                                   : nlohmann::json::object();
            if (Flag(swing, "rotate", false)) {
                // The whole sector the arm sweeps about its post.
                const float reach = std::max(pose.scale.x, pose.scale.z) + 0.3f;
                const float angle = Num(swing, "angleOffset", 60.0f);
                const Vector3 post = parent.position;
                const Vector3 toArm = pose.position - post;
                // Uses the same angle convention as `Circle`. An arm lying along +z gives 90, so
                // the fallback of 60 sweeps from 30 to 150 degrees.
                const float base = std::atan2(toArm.z, toArm.x) * 57.29578f;
                Circle(BotLayout::Kind::Obstacle, post, reach, base - angle, base + angle);
            } else if (Flag(moving, "rotate", false)) {
                Circle(BotLayout::Kind::Obstacle, pose.position,
                       std::max(pose.scale.x, pose.scale.z) * 0.5f + 0.3f);
            } else {
                // The box is scaled by the pose later, so the margin is divided by that scale
                // first: at scale 2 the width is 1.15 * 2 = 2.3, the obstacle plus 0.3. The lower
                // bound of 0.1 avoids dividing by zero.
                Footprint(BotLayout::Kind::Obstacle, pose,
                          {1.0f + 0.3f / std::max(pose.scale.x, 0.1f), 0, 1.0f},
                          Vec(At(moving, "endMovement"), Vector3::Zero()));
            }
        }
        for (const auto& child : ListOf(entry, "children"))
            Visit(child, pose, &entry);
    }
};

}  // namespace

bool BotLayout::Read(const nlohmann::json& scene, BotLayout& out, std::string& error) {
    out = BotLayout{};
    Walker w{out, {}, {}, {}};
    for (const auto& entry : ListOf(scene, "objects"))
        w.Visit(entry, Pose{}, nullptr);
    if (out.markers.size() < 2) {
        error = "the level has no track markers (a MapManager with Path_ markers)";
        return false;
    }
    // Needs the complete marker list, so it can be built only after the walk.
    const LevelTrack track(out.markers);
    out.trackLength = track.Length();
    if (w.gate) {
        float side = 0;
        track.Project(*w.gate, out.gateAt, side);
    }
    for (const auto& [kind, pts] : w.shapes) {
        // Starts inside out, with the lows above and the highs below what a point can give, so the
        // first point sets all four bounds.
        Area a{kind, 2, -1, 1e9f, -1e9f};
        for (const Vector3& p : pts) {
            float at = 0, side = 0;
            track.Project(p, at, side);
            a.at0 = std::min(a.at0, at);
            a.at1 = std::max(a.at1, at);
            a.side0 = std::min(a.side0, side);
            a.side1 = std::max(a.side1, side);
        }
        out.areas.push_back(a);
    }
    return true;
}

}  // namespace crewrun
