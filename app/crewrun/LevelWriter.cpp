#include "app/crewrun/LevelWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/crewrun/LevelItems.h"
#include "app/crewrun/LevelPiece.h"
#include "app/crewrun/LevelScenery.h"
#include "app/crewrun/LevelTheme.h"
#include "app/crewrun/LevelTrack.h"

namespace crewrun {

using platform::Vector3;
using Json = LevelJson;

namespace {

// The pieces are made for a track this wide; other widths stretch them across.
constexpr float kPieceWidth = 7.0f;

// Appends one marker per `track` entry, all at height 0, and stops at the first bad entry with its
// index in `error`. On failure `out` still holds the markers read before that entry, so the caller
// must not go on with it.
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
            // With the previous point at (0, 0) and this point at (0, 10), a handle at (0, 14)
            // passes, while one at (0, 8) or exactly 10 away is refused. The first marker has no
            // predecessor and skips the test.
            error =
                Cat(name, ": track/", i,
                    ": the handle must lie farther from the previous point than the point itself");
            return false;
        }
        out.push_back(m);
    }
    return true;
}

// Camera, light, event hub and level manager: the same in every level but for the sky and
// the references to this level's objects.
// "#rrggbb" a share `t` of the way from `a` to `b` (both checked colours).
std::string Blend(const std::string& a, const std::string& b, double t) {
    std::string out = "#";
    for (int i = 1; i < 7; i += 2) {
        const double x = std::stoi(a.substr(size_t(i), 2), nullptr, 16);
        const double y = std::stoi(b.substr(size_t(i), 2), nullptr, 16);
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", int(std::lround(x + (y - x) * t)));
        out += hex;
    }
    return out;
}

void AddFlow(const nlohmann::json& level, const LevelTheme& theme, const TrackFrame& start,
             Json& objects) {
    const std::string sky = level.value("sky", theme.sky);
    // The horizon leans toward the level's sky, so each level's shows in the strip above it.
    const std::string horizon = Blend(theme.horizon, sky, 0.7);
    // Where the rig settles behind the crew at the start, already looking at the point ahead
    // it aims at (pitched down by its height over reach), so the first frame is the run's view.
    Json rig = Place(start.position - start.forward * 9.0f + Vector3{0, 5, 0});
    rig["rotation"] =
        Json::array({Round3(std::atan2(5.0, 16.5) * 57.29578), Round3(YawOf(start.forward)), 0});
    Json camera = Piece("CameraRig", "", std::move(rig),
                        Json::array({Set("platform::Camera", {{"clearColor", sky},
                                                              {"skyHorizonColor", horizon},
                                                              {"skyZenithColor", sky}}),
                                     Set("Korvane::CameraFollow", {{"target", "#camfocus"}})}));
    camera["id"] = "maincam";
    objects.push_back(std::move(camera));
    objects.push_back(Piece("Sun"));
    Json events = Json::array();
    for (const char* method : {"StartLevel", "EndLevel"})
        events.push_back({{"name", method},
                          {"action", Json::array({{{"target", "#level"},
                                                   {"component", "Korvane::LevelManager"},
                                                   {"method", method}}})}});
    objects.push_back(Piece(
        "Hub", "", Json::object(),
        Json::array({Set("Korvane::EventManager", {{"eventDictionary", std::move(events)}})})));
    Json manager = Piece(
        "LevelManager", "", Json::object(),
        Json::array({Set("Korvane::LevelManager", {{"crew", "#crew"}, {"winAnimation", "#win"}})}));
    manager["id"] = "level";
    objects.push_back(std::move(manager));
}

// The track as the game's layout reads it: one marker to start, then each point with its
// handle; and the crew at its start.
void AddTrack(const nlohmann::json& level, const std::vector<TrackMarker>& markers,
              const TrackFrame& start, Json& objects) {
    Json sections = Json::array();
    for (size_t i = 0; i < markers.size(); ++i) {
        Json points =
            Json::array({{{"name", Cat("Path_", i * 2)}, {"transform", Place(markers[i].point)}}});
        if (markers[i].hasHandle)
            points.push_back(
                {{"name", Cat("Path_", i * 2 + 1)}, {"transform", Place(markers[i].handle)}});
        sections.push_back(Group(Cat("Section_", i), std::move(points)));
    }
    Json track = Piece("Track");
    track["id"] = "track";
    objects.push_back(std::move(track));
    objects.push_back(Piece("Map", "", Json::object(),
                            Json::array({Set("Korvane::MapManager", {{"spline", "#track"}})}),
                            std::move(sections)));
    const nlohmann::json crew = level.value("crew", nlohmann::json::object());
    Json crewObj = Piece("Crew", "", Place(start.position, YawOf(start.forward)),
                         Json::array({Set("Korvane::CrewController",
                                          {{"spline", "#track"},
                                           {"totGuys", crew.value("totGuys", 8)},
                                           {"speed", crew.value("speed", 0.1)},
                                           {"maxOffsetX", crew.value("maxOffsetX", 2.0)}})}));
    crewObj["id"] = "crew";
    // What the run camera looks at: a point ahead of the crew.
    crewObj["children"] = Json::array(
        {{{"name", "CameraFocus"}, {"transform", Place({0, 0, 7.5f})}, {"id", "camfocus"}}});
    objects.push_back(std::move(crewObj));
}

// The gate that sorts the crew by tint, the finish past it where tinted followers line up,
// and what plays when the level is won.
void AddFinish(float gateAt, const LevelTrack& track, float width, Json& objects) {
    const Vector3 across{width / kPieceWidth, 1.0f, 1.0f};
    const TrackFrame gate = track.At(gateAt);
    objects.push_back(
        Piece("Gate", "", Place(gate.position, YawOf(gate.forward), across),
              Json::array({Set("Korvane::GatePop", {{"finishCamera", "#finishcam"}})})));
    // Higher and farther back than the rig from the gate on: the followers the gate stops
    // pass under the view small instead of filling it.
    const Vector3 finishOffset = gate.forward * -15.0f + Vector3{0, 8.5f, 0};
    Json finishCam =
        Piece("WinCamera", "FinishCamera", Place(gate.position + finishOffset),
              Json::array({Set("platform::VirtualCamera", {{"priority", 5},
                                                           {"follow", "#camfocus"},
                                                           {"followOffset", Vec(finishOffset)},
                                                           {"lookAt", "#camfocus"},
                                                           {"fieldOfView", 60}})}));
    finishCam["id"] = "finishcam";
    objects.push_back(std::move(finishCam));
    const TrackFrame end = track.At(1.0f);
    const float yawEnd = YawOf(end.forward);
    objects.push_back(Piece("Finish", "",
                            Place(end.position + end.forward * 6.0f + Vector3{0, -0.5f, 0}, yawEnd,
                                  {width + 4.0f, 1.0f, 13.0f})));
    objects.push_back(Piece("FinishLine", "", Place(end.position, yawEnd, across)));
    Json confetti =
        Piece("Confetti", "", Place(end.position + end.forward * 3.0f + Vector3{0, 4, 0}));
    confetti["id"] = "confetti";
    objects.push_back(std::move(confetti));
    // The words that pop over the gate and the hits.
    objects.push_back(Piece("Pops"));
    // The win shot looks over the crew's heads, so the dancers fill the lower half, where the
    // complete screen's popup leaves them in view.
    Json focus = Piece(
        "WinFocus", "", Place(end.position + Vector3{0, 0.7f, 0}),
        Json::array({Set("Korvane::CrewFocus", {{"crew", "#crew"}})}),
        Json::array({{{"name", "Above"}, {"transform", Place({0, 1.2f, 0})}, {"id", "winlook"}}}));
    focus["id"] = "winfocus";
    objects.push_back(std::move(focus));
    // Low, behind and to one side of wherever the crew ends up: the dancers turn round to
    // face the way they came. Switched off, so it does not take the camera from the rig; the
    // win timeline's shot uses it all the same.
    const Vector3 winOffset = end.forward * -7.0f + end.right * 3.2f + Vector3{0, 2.3f, 0};
    Json winCam = Piece(
        "WinCamera", "", Place(end.position + winOffset),
        Json::array({Set(
            "platform::VirtualCamera",
            {{"follow", "#winfocus"}, {"followOffset", Vec(winOffset)}, {"lookAt", "#winlook"}})}));
    winCam["id"] = "wincam";
    objects.push_back(std::move(winCam));
    Json win = Piece(
        "WinTimeline", "", Json::object(),
        Json::array({Set(
            "Korvane::TimelineConnector",
            {{"elements",
              Json::array(
                  {{{"name", "Camera"}, {"boundObject", "#maincam"}, {"virtualCamera", "#wincam"}},
                   {{"name", "Confetti"}, {"boundObject", "#confetti"}}})}})}));
    win["id"] = "win";
    objects.push_back(std::move(win));
}

}  // namespace

bool WriteLevelScene(const nlohmann::json& level, Json& scene, std::string& error) {
    if (!level.is_object() || !level.contains("name") || !level["name"].is_string()) {
        error = "a level entry needs a \"name\"";
        return false;
    }
    const std::string name = level["name"].get<std::string>();
    std::vector<TrackMarker> markers;
    if (!ReadMarkers(level, name, markers, error)) return false;
    const LevelTrack track(markers);
    const float width = level.value("width", 7.0f);

    std::vector<LevelItem> items;
    std::vector<std::pair<float, float>> gaps;
    for (const auto& e : level.value("items", nlohmann::json::array())) {
        LevelItem it{e.value("kind", std::string()), e.value("at", 0.5f), e.value("side", 0.0f), e};
        if (it.kind == "gap") {
            gaps.emplace_back(it.at,
                              it.at + e.value("length", 3.0f) / std::max(track.Length(), 1.0f));
            continue;
        }
        items.push_back(std::move(it));
    }

    Json objects = Json::array();
    const TrackFrame start = track.At(0.0f);
    const LevelTheme& theme = FindLevelTheme(level.value("theme", std::string()));
    AddFlow(level, theme, start, objects);
    AddTrack(level, markers, start, objects);
    objects.push_back(LevelGround(track, width, gaps, theme));
    objects.push_back(LevelScenery(track, width, name, theme));
    for (size_t i = 0; i < items.size(); ++i) {
        if (!PlaceLevelItem(items[i], track, int(i), width, theme, objects, error)) {
            error = name + ": " + error;
            return false;
        }
    }
    AddFinish(level.value("gate", 0.9f), track, width, objects);

    scene = Json::object();
    scene["name"] = name;
    scene["objects"] = std::move(objects);
    return true;
}

namespace {

// An object entry on one line, its children one per line below it.
void AppendEntry(const Json& entry, int indent, std::string& out) {
    // Children are held back and written last, wherever the key stands in the entry, so an
    // object's own data stays together on its first line. Each level of children is indented two
    // spaces further by the recursive call, and the closing bracket returns to this entry's
    // indent. `first` also decides whether a comma is needed before the children.
    out.append(size_t(indent) * 2, ' ');
    out += '{';
    bool first = true;
    for (const auto& [key, value] : entry.items()) {
        if (key == "children") continue;
        if (!first) out += ", ";
        first = false;
        // Dumping the key as JSON adds its quotes and any escapes.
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

// Writes only the name and the objects; other top-level keys would be lost. Both must be present,
// as WriteLevelScene leaves them, because indexing a const JSON object does not create a missing
// key. Commas go between entries and not after the last, and the text ends with a newline.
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

// The level set lists the scenes in play order, one per line.
std::string LevelSetText(const std::vector<std::string>& names) {
    std::string out = "{\"type\": \"LevelSetScene\", \"fields\": {\"levelScenes\": [\n";
    for (size_t i = 0; i < names.size(); ++i) {
        out += "  {\"sceneName\": " + nlohmann::json(names[i]).dump() + "}";
        out += i + 1 < names.size() ? ",\n" : "\n";
    }
    out += "]}}\n";
    return out;
}

}  // namespace crewrun
