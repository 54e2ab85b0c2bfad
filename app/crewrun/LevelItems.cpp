#include "app/crewrun/LevelItems.h"

#include <algorithm>

namespace crewrun {

using platform::Vector3;

namespace {

LevelJson Pool(const LevelItem& it, const TrackFrame& f, const std::string& name, float width) {
    const float len = it.j.value("length", 4.0f);
    const float w = it.j.value("width", width - 0.6f);
    const bool fresh = it.kind == "fresh";
    // Fresh water keeps its own clear look; a colour pool shows its colour; colour 0 draws
    // a colour for each follower.
    LevelJson overrides = LevelJson::array();
    const int color = it.j.value("color", 0);
    if (!fresh && color > 0)
        overrides.push_back(
            Set("Korvane::WaterComponent", {{"forceColor", true}, {"indexColor", color}}));
    // The pool's mesh and trigger are 3 x 3; the instance is scaled to the pool's size.
    return Piece(
        fresh ? "FreshPool" : "Pool", name,
        Place(f.position + Vector3{0, 0.03f, 0}, YawOf(f.forward), {w / 3.0f, 1.0f, len / 3.0f}),
        std::move(overrides));
}

LevelJson Obstacle(const std::string& piece, const std::string& name, const TrackFrame& f,
                   float lift, Vector3 size, LevelJson overrides = LevelJson::array()) {
    LevelJson t = Place(f.position + Vector3{0, lift, 0}, YawOf(f.forward));
    t["scale"] = Vec(size);
    return Piece(piece, name, std::move(t), std::move(overrides));
}

}  // namespace

bool PlaceLevelItem(const LevelItem& it, const LevelTrack& track, int index, float width,
                    const LevelTheme& theme, LevelJson& objects, std::string& error) {
    const TrackFrame f = track.At(it.at, it.side);
    const float yaw = YawOf(f.forward);
    if (it.kind == "pool" || it.kind == "fresh") {
        objects.push_back(Pool(it, f, Cat("Pool_", index), width));
    } else if (it.kind == "block") {
        objects.push_back(Obstacle(theme.Piece("Block"), Cat("Block_", index), f, 0.6f,
                                   {it.j.value("width", 1.6f), 1.2f, 1.0f}));
    } else if (it.kind == "slider") {
        LevelJson moving = {{"endMovement", Vec(f.right * it.j.value("travel", 3.0f))},
                            {"speed", it.j.value("speed", 2.5f)},
                            {"delay", it.j.value("delay", 0.0f)}};
        objects.push_back(Obstacle(theme.Piece("Slider"), Cat("Slider_", index), f, 0.6f,
                                   {1.4f, 1.2f, 1.0f},
                                   LevelJson::array({Set("Korvane::Moving", std::move(moving))})));
    } else if (it.kind == "spinner") {
        // The bar turns on a post that stands still; the post is only a look.
        objects.push_back(Piece("SpinnerPost", Cat("SpinnerPost_", index), Place(f.position, yaw)));
        objects.push_back(
            Obstacle(theme.Piece("Spinner"), Cat("Spinner_", index), f, 0.5f,
                     {it.j.value("length", width * 0.6f), 0.5f, 0.5f},
                     LevelJson::array(
                         {Set("Korvane::Moving", {{"time360", it.j.value("time360", 3.0f)}})})));
    } else if (it.kind == "swinger") {
        // The arm reaches from a post beside the track toward its middle and sweeps about it.
        const float len = it.j.value("length", width * 0.45f);
        const float dir = it.side > 0.0f ? -1.0f : 1.0f;
        LevelJson arm = Place({dir * len * 0.5f, 0.0f, 0.0f});
        arm["scale"] = Vec({len, 0.5f, 0.5f});
        objects.push_back(Piece(
            "Swinger", Cat("Swinger_", index), Place(f.position + Vector3{0, 0.5f, 0}, yaw),
            LevelJson::array(
                {Set("Korvane::MovingAdvanced", {{"angleOffset", it.j.value("angle", 60.0f)},
                                                 {"time360", it.j.value("time360", 2.5f)}})}),
            LevelJson::array({Piece(theme.Piece("SwingerArm"), "", std::move(arm)),
                              // A mallet over the arm's far end: a look, the arm hits.
                              Piece("SwingerHead", "",
                                    Place({dir * std::max(len - 0.35f, 0.0f), 0.0f, 0.0f}))})));
    } else if (it.kind == "waiting") {
        const int count = it.j.value("count", 2);
        for (int k = 0; k < count; ++k) {
            // Apart: a waiting character touching another would join it.
            const float dx = (float(k) - float(count - 1) * 0.5f) * 1.2f;
            const TrackFrame g = track.At(it.at, it.side + dx);
            objects.push_back({{"template", "templates/WaitingGuy"},
                               {"name", Cat("Waiting_", index, "_", k)},
                               {"transform", Place(g.position, yaw + 180.0f)}});
        }
    } else if (it.kind == "crate") {
        // Loose crates the crew knocks flying: they stand clear of the ground, since any
        // touch sets them off.
        const int count = it.j.value("count", 3);
        for (int k = 0; k < count; ++k) {
            const float dx = (float(k) - float(count - 1) * 0.5f) * 0.9f;
            const TrackFrame g = track.At(it.at, it.side + dx);
            LevelJson t = Place(g.position + Vector3{0, 0.45f, 0}, yaw + float(k) * 17.0f);
            t["scale"] = Vec({0.8f, 0.8f, 0.8f});
            objects.push_back(Piece("Crate", Cat("Crate_", index, "_", k), std::move(t)));
        }
    } else if (it.kind == "trap") {
        // A block that rises when the crew crosses a line `warning` units before it.
        const std::string id = Cat("trap_", index);
        LevelJson block = Obstacle(theme.Piece("TrapBlock"), Cat("Trap_", index), f, 0.6f,
                                   {it.j.value("width", 1.6f), 1.2f, 1.0f});
        block["id"] = id;
        objects.push_back(std::move(block));
        const float before = it.j.value("warning", 8.0f) / std::max(track.Length(), 1.0f);
        const TrackFrame line = track.At(std::max(0.0f, it.at - before));
        LevelJson activate = LevelJson::array({{{"target", "#" + id},
                                                {"component", "Korvane::InteractActivate"},
                                                {"method", "Activate"}}});
        objects.push_back(Piece(
            "TrapTrigger", Cat("TrapTrigger_", index),
            Place(line.position, YawOf(line.forward), {width / 7.0f, 1, 1}),
            LevelJson::array({Set("Korvane::TriggerArea", {{"activate", std::move(activate)}})})));
    } else if (it.kind == "drift") {
        // A colour pool drifting across the track and back.
        LevelJson p = Pool(it, f, Cat("Drift_", index), width);
        p["template"] = "templates/level/DriftPool";
        p["overrides"].push_back(
            Set("Korvane::Moving", {{"endMovement", Vec(f.right * it.j.value("travel", 2.0f))},
                                    {"speed", it.j.value("speed", 1.0f)}}));
        objects.push_back(std::move(p));
    } else {
        error = Cat("item ", index, ": unknown kind \"", it.kind, "\"");
        return false;
    }
    return true;
}

}  // namespace crewrun
