#include "app/crewrun/LevelWriter.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "app/crewrun/LevelTrack.h"

namespace crewrun {

using platform::Vector3;
using Json = nlohmann::ordered_json;

namespace {

// Text from parts; GCC 12's library has no std::format.
template <class... Parts>
std::string Cat(const Parts&... parts) {
    std::ostringstream s;
    (s << ... << parts);
    return s.str();
}

// Three decimals keep generated files short and stable across compilers.
double R(double v) {
    const double r = std::round(v * 1000.0) / 1000.0;
    return r == 0.0 ? 0.0 : r;
}

Json V(const Vector3& v) {
    return Json::array({R(v.x), R(v.y), R(v.z)});
}

float YawOf(const Vector3& forward) {
    return std::atan2(forward.x, forward.z) * 57.29578f;
}

Json Transform(const Vector3& position, float yaw = 0.0f, Vector3 scale = Vector3::One()) {
    Json t = {{"position", V(position)}};
    if (std::abs(yaw) > 1e-4f) t["rotation"] = Json::array({0, R(yaw), 0});
    if (!(scale == Vector3::One())) t["scale"] = V(scale);
    return t;
}

Json Component(const char* type, Json fields = Json::object()) {
    Json c = {{"type", type}};
    if (!fields.empty()) c["fields"] = std::move(fields);
    return c;
}

Json Renderer(const char* mesh, const std::string& material) {
    return Component("platform::MeshRenderer", {{"mesh", mesh}, {"sharedMaterial", material}});
}

bool ReadMarkers(const nlohmann::json& level, const std::string& name,
                 std::vector<TrackMarker>& out, std::string& error) {
    const auto it = level.find("track");
    if (it == level.end() || !it->is_array() || it->size() < 2) {
        error =
            name + ": \"track\" needs at least two entries ([x, z] or [x, z, handle x, handle z])";
        return false;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const auto& e = (*it)[i];
        const bool ok =
            e.is_array() && (e.size() == 2 || e.size() == 4) &&
            std::all_of(e.begin(), e.end(), [](const auto& v) { return v.is_number(); });
        if (!ok) {
            error = Cat(name, ": track/", i, ": expected [x, z] or [x, z, handle x, handle z]");
            return false;
        }
        TrackMarker m;
        m.point = {e[0].get<float>(), 0.0f, e[1].get<float>()};
        if (e.size() == 4) {
            m.handle = {e[2].get<float>(), 0.0f, e[3].get<float>()};
            m.hasHandle = true;
        }
        // The game orders a section's markers nearest-first from the track built so far.
        if (m.hasHandle && !out.empty() &&
            Vector3::Distance(m.handle, out.back().point) <=
                Vector3::Distance(m.point, out.back().point)) {
            error =
                Cat(name, ": track/", i,
                    ": the handle must lie farther from the previous point than the point itself");
            return false;
        }
        out.push_back(m);
    }
    return true;
}

// Item kinds a level description may place on its track.
struct Item {
    std::string kind;
    float at = 0.5f;
    float side = 0.0f;
    nlohmann::json j;
};

Json Obj(std::string name, Json transform, Json components = Json::array(),
         Json children = Json::array()) {
    Json o = {{"name", std::move(name)}};
    if (!transform.empty()) o["transform"] = std::move(transform);
    if (!components.empty()) o["components"] = std::move(components);
    if (!children.empty()) o["children"] = std::move(children);
    return o;
}

Json Box(const char* type, Vector3 size, bool trigger, Vector3 center = Vector3::Zero()) {
    Json f = {{"size", V(size)}};
    if (!(center == Vector3::Zero())) f["center"] = V(center);
    if (trigger) f["isTrigger"] = true;
    return Component(type, std::move(f));
}

Json KinematicBody() {
    return Component("platform::PhysicsBody", {{"useGravity", false}, {"isKinematic", true}});
}

// The crew runs on a row of boxes laid along the track; gaps between them are where the
// followers fall.
Json Ground(const LevelTrack& track, float width,
            const std::vector<std::pair<float, float>>& gaps) {
    constexpr float kPiece = 2.5f;
    Json pieces = Json::array();
    const int n = std::max(1, int(std::ceil(track.Length() / kPiece)));
    for (int k = 0; k < n; ++k) {
        const float a = float(k) / float(n), b = float(k + 1) / float(n);
        const float mid = (a + b) * 0.5f;
        bool inGap = false;
        for (const auto& [g0, g1] : gaps)
            inGap = inGap || (mid >= g0 && mid <= g1);
        if (inGap) continue;
        const TrackFrame f = track.At(mid);
        const float len = track.Length() / float(n) + 0.35f;  // overlap hides seams on curves
        Json o = Obj(
            Cat("Ground_", k),
            // Odd pieces stand a hair higher so overlaps never fight for the same depth.
            Transform(f.position + Vector3{0, k % 2 ? -0.495f : -0.5f, 0}, YawOf(f.forward),
                      {width, 1.0f, len}),
            Json::array({Renderer("meshes/Box", k % 2 ? "materials/TrackA" : "materials/TrackB"),
                         Box("platform::BoxCollider", Vector3::One(), false)}));
        pieces.push_back(std::move(o));
    }
    // A run-up behind the start, so the first view is not the track's cut end.
    const TrackFrame start = track.At(0.0f);
    pieces.push_back(Obj("RunUp",
                         Transform(start.position - start.forward * 7.0f + Vector3{0, -0.5f, 0},
                                   YawOf(start.forward), {width, 1.0f, 14.0f}),
                         Json::array({Renderer("meshes/Box", "materials/TrackA"),
                                      Box("platform::BoxCollider", Vector3::One(), false)})));
    return Obj("Ground", Json::object(), Json::array(), std::move(pieces));
}

Json Pool(const Item& it, const TrackFrame& f, int index, float width) {
    const float len = it.j.value("length", 4.0f);
    const float w = it.j.value("width", width - 0.6f);
    const bool fresh = it.kind == "fresh";
    Json water = {{"settings", "settings/ColorSettings"}, {"mask", 4}};
    if (fresh) water["isWater"] = true;
    // Fresh water keeps its own clear look; a colour pool shows its colour; colour 0 draws
    // a colour for each follower.
    const int color = it.j.value("color", 0);
    if (!fresh && color > 0) {
        water["forceColor"] = true;
        water["indexColor"] = color;
    }
    Json o = Obj(
        Cat("Pool_", index), Transform(f.position + Vector3{0, 0.03f, 0}, YawOf(f.forward)),
        Json::array({Renderer("meshes/Pool", fresh ? "materials/FreshWater" : "materials/Water"),
                     Box("platform::BoxCollider", {w, 1.0f, len}, true, {0, 0.5f, 0}),
                     Component("Korvane::WaterComponent", std::move(water))}));
    o["transform"]["scale"] = V({w / 3.0f, 1.0f, len / 3.0f});
    o["components"][1]["fields"]["size"] = V({3.0f, 1.0f, 3.0f});
    return o;
}

Json Obstacle(std::string name, Json transform, Vector3 size, Json extra = Json::array()) {
    Json components =
        Json::array({Renderer("meshes/Box", "materials/Obstacle"),
                     Box("platform::BoxCollider", Vector3::One(), true), KinematicBody()});
    for (auto& c : extra)
        components.push_back(std::move(c));
    transform["scale"] = V(size);
    Json o = Obj(std::move(name), std::move(transform), std::move(components));
    o["tag"] = "Obstacle";
    o["layer"] = "Obstacle";
    return o;
}

bool PlaceItem(const Item& it, const LevelTrack& track, int index, float width, Json& objects,
               std::string& error) {
    const TrackFrame f = track.At(it.at, it.side);
    const float yaw = YawOf(f.forward);
    if (it.kind == "pool" || it.kind == "fresh") {
        objects.push_back(Pool(it, f, index, width));
    } else if (it.kind == "block") {
        const float w = it.j.value("width", 1.6f);
        objects.push_back(Obstacle(Cat("Block_", index),
                                   Transform(f.position + Vector3{0, 0.6f, 0}, yaw),
                                   {w, 1.2f, 1.0f}));
    } else if (it.kind == "slider") {
        const float travel = it.j.value("travel", 3.0f);
        Json moving = Component("Korvane::Moving", {{"endMovement", V(f.right * travel)},
                                                    {"speed", it.j.value("speed", 2.5f)},
                                                    {"delay", it.j.value("delay", 0.0f)}});
        objects.push_back(Obstacle(Cat("Slider_", index),
                                   Transform(f.position + Vector3{0, 0.6f, 0}, yaw),
                                   {1.4f, 1.2f, 1.0f}, Json::array({std::move(moving)})));
    } else if (it.kind == "spinner") {
        const float len = it.j.value("length", width * 0.6f);
        Json moving = Component("Korvane::Moving",
                                {{"rotate", true}, {"time360", it.j.value("time360", 3.0f)}});
        objects.push_back(Obstacle(Cat("Spinner_", index),
                                   Transform(f.position + Vector3{0, 0.5f, 0}, yaw),
                                   {len, 0.5f, 0.5f}, Json::array({std::move(moving)})));
    } else if (it.kind == "swinger") {
        // The arm reaches from a post beside the track toward its middle and sweeps about it.
        const float len = it.j.value("length", width * 0.45f);
        const float dir = it.side > 0.0f ? -1.0f : 1.0f;
        Json arm = Obstacle("Arm", Transform({dir * len * 0.5f, 0.0f, 0.0f}), {len, 0.5f, 0.5f});
        Json post = Obj("Post", Transform({0, 0, 0}, 0, {0.7f, 0.7f, 0.7f}),
                        Json::array({Renderer("meshes/Capsule", "materials/Obstacle")}));
        objects.push_back(Obj(
            Cat("Swinger_", index), Transform(f.position + Vector3{0, 0.5f, 0}, yaw),
            Json::array(
                {Component("Korvane::MovingAdvanced", {{"move", false},
                                                       {"rotate", true},
                                                       {"angleOffset", it.j.value("angle", 60.0f)},
                                                       {"time360", it.j.value("time360", 2.5f)}})}),
            Json::array({std::move(post), std::move(arm)})));
    } else if (it.kind == "waiting") {
        const int count = it.j.value("count", 2);
        for (int k = 0; k < count; ++k) {
            const float dx = (float(k) - float(count - 1) * 0.5f) *
                             1.2f;  // apart: a waiting character touching another would join it
            const TrackFrame g = track.At(it.at, it.side + dx);
            Json w = {{"template", "templates/WaitingGuy"},
                      {"name", Cat("Waiting_", index, "_", k)},
                      {"transform", Transform(g.position, yaw + 180.0f)}};
            objects.push_back(std::move(w));
        }
    } else {
        error = Cat("item ", index, ": unknown kind \"", it.kind,
                    "\" (pool, fresh, block, slider, spinner, swinger, waiting)");
        return false;
    }
    return true;
}

}  // namespace

// A small integer hash: scenery placement depends only on the level, so files regenerate
// byte for byte.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

float Unit(uint32_t& state) {
    state = Hash(state + 0x9e3779b9U);
    return float(state >> 8) / float(1U << 24);
}

// Grass under everything, trees and rocks beside the track, never on it.
Json Scenery(const LevelTrack& track, float width, const std::string& name) {
    uint32_t state = 0;
    for (char c : name)
        state = Hash(state ^ uint32_t(uint8_t(c)));
    Json pieces = Json::array();
    const TrackFrame mid = track.At(0.5f);
    const float span = track.Length() + 80.0f;
    pieces.push_back(Obj("Grass",
                         Transform(mid.position + Vector3{0, -1.05f, 0}, 0, {span, 1, span}),
                         Json::array({Renderer("meshes/Box", "materials/Scenery")})));
    const int n = int(track.Length() / 3.0f);
    for (int k = 0; k < n; ++k) {
        const float at = (float(k) + Unit(state)) / float(n);
        const float side = Unit(state) < 0.5f ? -1.0f : 1.0f;
        const float out = width * 0.5f + 2.0f + Unit(state) * 9.0f;
        const TrackFrame f = track.At(at);
        const Vector3 p = f.position + f.right * (side * out);
        float pat = 0, pside = 0;
        track.Project(p, pat, pside);
        if (std::fabs(pside) < width * 0.5f + 1.5f) continue;  // a bend brings the track close
        const float size = 0.8f + Unit(state) * 0.9f;
        const float yaw = Unit(state) * 360.0f;
        if (Unit(state) < 0.7f) {
            const char* crown = Unit(state) < 0.5f ? "materials/TreeA" : "materials/TreeB";
            pieces.push_back(
                Obj(Cat("Tree_", k), Transform(p + Vector3{0, -0.55f, 0}, yaw, {size, size, size}),
                    Json::array(),
                    Json::array({Obj("Trunk", Transform({0, 0.7f, 0}, 0, {0.35f, 1.4f, 0.35f}),
                                     Json::array({Renderer("meshes/Cylinder", "materials/Trunk")})),
                                 Obj("Crown", Transform({0, 2.0f, 0}, 0, {1.6f, 1.8f, 1.6f}),
                                     Json::array({Renderer("meshes/Sphere", crown)}))})));
        } else {
            pieces.push_back(
                Obj(Cat("Rock_", k),
                    Transform(p + Vector3{0, -0.5f, 0}, yaw, {size * 1.3f, size * 0.7f, size}),
                    Json::array({Renderer("meshes/Sphere", "materials/Rock")})));
        }
    }
    return Obj("Scenery", Json::object(), Json::array(), std::move(pieces));
}

bool WriteLevelScene(const nlohmann::json& level, Json& scene, std::string& error) {
    if (!level.is_object() || !level.contains("name") || !level["name"].is_string()) {
        error = "a level entry needs a \"name\"";
        return false;
    }
    const std::string name = level["name"].get<std::string>();
    std::vector<TrackMarker> markers;
    if (!ReadMarkers(level, name, markers, error)) return false;
    const LevelTrack track(markers);
    const float width = level.value("width", 6.0f);
    const nlohmann::json crew = level.value("crew", nlohmann::json::object());

    std::vector<Item> items;
    std::vector<std::pair<float, float>> gaps;
    for (const auto& e : level.value("items", nlohmann::json::array())) {
        Item it{e.value("kind", std::string()), e.value("at", 0.5f), e.value("side", 0.0f), e};
        if (it.kind == "gap") {
            gaps.emplace_back(it.at,
                              it.at + e.value("length", 3.0f) / std::max(track.Length(), 1.0f));
            continue;
        }
        items.push_back(std::move(it));
    }

    Json objects = Json::array();
    const TrackFrame start = track.At(0.0f);
    Json camera =
        // Where the rig settles behind the crew at the start, so the first frame is the run's view.
        Obj("Main Camera", Transform(start.position - start.forward * 9.0f + Vector3{0, 5, 0}),
            Json::array(
                {Component("platform::Camera", {{"clearColor", level.value("sky", "#8fd8ff")},
                                                {"skyHorizonColor", "#e4f6ff"},
                                                {"skyZenithColor", level.value("sky", "#8fd8ff")},
                                                {"fieldOfView", 60}}),
                 Component("platform::CameraBrain"),
                 Component("Korvane::CameraFollow",
                           {{"target", "#camfocus"}, {"offset", V({0, 5.0f, -16.5f})}}),
                 Component("Korvane::CameraAutoFOV"), Component("Korvane::CameraDepthBehaviour")}));
    // Already looking at the point ahead the rig aims at (pitched down by its height over reach).
    camera["transform"]["rotation"] =
        Json::array({R(std::atan2(5.0, 16.5) * 57.29578), R(YawOf(start.forward)), 0});
    camera["id"] = "maincam";
    camera["tag"] = "MainCamera";
    objects.push_back(std::move(camera));
    objects.push_back(
        Obj("Sun", {{"rotation", Json::array({62, 30, 0})}},
            Json::array({Component("platform::DirectionalLight",
                                   {{"intensity", 0.5}, {"ambientColor", "#c8d2ea"}})})));

    Json hub =
        Obj("EventManager", Json::object(),
            Json::array({Component(
                "Korvane::EventManager",
                {{"eventDictionary",
                  Json::array({{{"name", "StartLevel"},
                                {"action", Json::array({{{"target", "#level"},
                                                         {"component", "Korvane::LevelManager"},
                                                         {"method", "StartLevel"}}})}},
                               {{"name", "EndLevel"},
                                {"action", Json::array({{{"target", "#level"},
                                                         {"component", "Korvane::LevelManager"},
                                                         {"method", "EndLevel"}}})}}})}})}));
    objects.push_back(std::move(hub));
    Json manager = Obj("LevelManager", Json::object(),
                       Json::array({Component("Korvane::LevelManager",
                                              {{"levelManager", "settings/SceneLevelManager"},
                                               {"settings", "settings/GameSettings"},
                                               {"crew", "#crew"},
                                               {"winAnimation", "#win"}})}));
    manager["id"] = "level";
    objects.push_back(std::move(manager));

    // The layout tool's sections: one marker to start, then each point with its handle.
    Json sections = Json::array();
    for (size_t i = 0; i < markers.size(); ++i) {
        Json children = Json::array({Obj(Cat("Path_", i * 2), Transform(markers[i].point))});
        if (markers[i].hasHandle)
            children.push_back(Obj(Cat("Path_", i * 2 + 1), Transform(markers[i].handle)));
        sections.push_back(
            Obj(Cat("Section_", i), Json::object(), Json::array(), std::move(children)));
    }
    Json trackObj = Obj("Track", Json::object(),
                        Json::array({Component("Korvane::SplineController", {{"step", 0.5}})}));
    trackObj["id"] = "track";
    objects.push_back(std::move(trackObj));
    objects.push_back(Obj("Map", Json::object(),
                          Json::array({Component("Korvane::MapManager", {{"spline", "#track"}})}),
                          std::move(sections)));

    Json crewObj = Obj("Crew", Transform(start.position, YawOf(start.forward)),
                       Json::array({Component("Korvane::CrewController",
                                              {{"spline", "#track"},
                                               {"followerPrefab", "templates/Follower"},
                                               {"totGuys", crew.value("totGuys", 8)},
                                               {"guysRow", 4},
                                               {"speed", crew.value("speed", 0.1)},
                                               {"maxOffsetX", crew.value("maxOffsetX", 2.0)}})}),
                       Json::array({Obj("CameraFocus", Transform({0, 0, 7.5f}))}));
    crewObj["children"][0]["id"] = "camfocus";
    crewObj["id"] = "crew";
    objects.push_back(std::move(crewObj));

    objects.push_back(Ground(track, width, gaps));
    objects.push_back(Scenery(track, width, name));
    for (size_t i = 0; i < items.size(); ++i) {
        if (!PlaceItem(items[i], track, int(i), width, objects, error)) {
            error = name + ": " + error;
            return false;
        }
    }

    // The gate sorts the crew by tint; past it the finish where tinted followers line up.
    const TrackFrame gate = track.At(level.value("gate", 0.9f));
    Json gateObj = Obj(
        "Gate", Transform(gate.position, YawOf(gate.forward)),
        Json::array({Box("platform::BoxCollider", {width, 3.0f, 0.6f}, true, {0, 1.5f, 0})}),
        Json::array({Obj("PostL", Transform({-width * 0.5f - 0.3f, 1.6f, 0}, 0, {0.4f, 3.2f, 0.4f}),
                         Json::array({Renderer("meshes/Box", "materials/Gate")})),
                     Obj("PostR", Transform({width * 0.5f + 0.3f, 1.6f, 0}, 0, {0.4f, 3.2f, 0.4f}),
                         Json::array({Renderer("meshes/Box", "materials/Gate")})),
                     Obj("Beam", Transform({0, 3.3f, 0}, 0, {width + 1.0f, 0.4f, 0.4f}),
                         Json::array({Renderer("meshes/Box", "materials/Gate")})),
                     Obj("Curtain", Transform({0, 1.55f, 0}, 0, {width, 3.1f, 0.05f}),
                         Json::array({Renderer("meshes/Box", "materials/GateCurtain")}))}));
    gateObj["tag"] = "Filter";
    gateObj["layer"] = "Ignore Raycast";  // not ground: the followers' probes must not land on it
    objects.push_back(std::move(gateObj));

    const TrackFrame end = track.At(1.0f);
    const float yawEnd = YawOf(end.forward);
    objects.push_back(Obj("Finish",
                          Transform(end.position + end.forward * 6.0f + Vector3{0, -0.5f, 0},
                                    yawEnd, {width + 4.0f, 1.0f, 13.0f}),
                          Json::array({Renderer("meshes/Box", "materials/Finish"),
                                       Box("platform::BoxCollider", Vector3::One(), false)})));
    // A chequered line where the track ends.
    Json squares = Json::array();
    const int across = int(std::round(width / 0.7f));
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < across; ++k) {
            const float x = (float(k) + 0.5f) * width / float(across) - width * 0.5f;
            squares.push_back(Obj(
                Cat("Square_", row, "_", k),
                Transform({x, 0.01f, (float(row) - 0.5f) * 0.7f}, 0,
                          {width / float(across), 0.02f, 0.7f}),
                Json::array({Renderer("meshes/Box", (k + row) % 2 ? "materials/CheckerDark"
                                                                  : "materials/CheckerLight")})));
        }
    objects.push_back(
        Obj("FinishLine", Transform(end.position, yawEnd), Json::array(), std::move(squares)));
    // Confetti in the game's five colours, one burst of each: small hard-edged paper squares.
    Json bursts = Json::array();
    const char* confettiColours[] = {"#ff5c8c", "#4dadff", "#ffc72e", "#8c66fa", "#59e68c"};
    for (int k = 0; k < 5; ++k)
        bursts.push_back(Obj(Cat("Confetti_", k), Transform({float(k - 2) * 1.2f, 0, 0}),
                             Json::array({Component("platform::ParticleEffect",
                                                    {{"looping", true},
                                                     {"emissionRate", 22},
                                                     {"startSpeed", 4.5},
                                                     {"startLifetime", 2.8},
                                                     {"gravityModifier", 0.3},
                                                     {"coneAngle", 60},
                                                     {"startSize", 0.11},
                                                     {"fadeOut", false},
                                                     {"material", "materials/Confetti"},
                                                     {"startColor", confettiColours[k]}})})));
    Json confetti = Obj("Confetti", Transform(end.position + end.forward * 3.0f + Vector3{0, 4, 0}),
                        Json::array(), std::move(bursts));
    confetti["id"] = "confetti";
    confetti["active"] = false;
    objects.push_back(std::move(confetti));
    Json focus = Obj("WinFocus", Transform(end.position + Vector3{0, 0.7f, 0}),
                     Json::array({Component("Korvane::CrewFocus", {{"crew", "#crew"}})}));
    focus["id"] = "winfocus";
    objects.push_back(std::move(focus));
    // Low, behind and to one side of wherever the crew ends up: the dancers turn round to
    // face the way they came.
    const Vector3 winOffset = end.forward * -5.0f + end.right * 2.6f + Vector3{0, 1.6f, 0};
    Json winCam =
        Obj("WinCamera", Transform(end.position + winOffset),
            Json::array({Component("platform::VirtualCamera", {{"enabled", false},
                                                               {"priority", 0},
                                                               {"follow", "#winfocus"},
                                                               {"followOffset", V(winOffset)},
                                                               {"lookAt", "#winfocus"},
                                                               {"fieldOfView", 45}})}));
    winCam["id"] = "wincam";
    // Switched off, so it does not take the camera from the rig; the win timeline's shot
    // uses it all the same.
    objects.push_back(std::move(winCam));
    Json win = Obj(
        "WinTimeline", Json::object(),
        Json::array({Component("platform::TimelinePlayer", {{"timeline", "anim/WinTimeline"}}),
                     Component("Korvane::TimelineConnector",
                               {{"director", "#win"},
                                {"elements", Json::array({{{"name", "Camera"},
                                                           {"boundObject", "#maincam"},
                                                           {"virtualCamera", "#wincam"}},
                                                          {{"name", "Confetti"},
                                                           {"boundObject", "#confetti"}}})}})}));
    win["id"] = "win";
    objects.push_back(std::move(win));

    scene = Json::object();
    scene["name"] = name;
    scene["objects"] = std::move(objects);
    return true;
}

namespace {

// An object entry on one line, its children one per line below it.
void AppendEntry(const Json& entry, int indent, std::string& out) {
    out.append(size_t(indent) * 2, ' ');
    out += '{';
    bool first = true;
    for (const auto& [key, value] : entry.items()) {
        if (key == "children") continue;
        if (!first) out += ", ";
        first = false;
        out += Json(key).dump() + ": " + value.dump();
    }
    if (entry.contains("children")) {
        out += std::string(first ? "" : ", ") + "\"children\": [\n";
        const Json& children = entry["children"];
        for (size_t i = 0; i < children.size(); ++i) {
            AppendEntry(children[i], indent + 1, out);
            out += i + 1 < children.size() ? ",\n" : "\n";
        }
        out.append(size_t(indent) * 2, ' ');
        out += ']';
    }
    out += '}';
}

}  // namespace

std::string LevelFileText(const Json& scene) {
    std::string out = "{\"name\": " + scene["name"].dump() + ", \"objects\": [\n";
    const Json& objects = scene["objects"];
    for (size_t i = 0; i < objects.size(); ++i) {
        AppendEntry(objects[i], 1, out);
        out += i + 1 < objects.size() ? ",\n" : "\n";
    }
    out += "]}\n";
    return out;
}

}  // namespace crewrun
