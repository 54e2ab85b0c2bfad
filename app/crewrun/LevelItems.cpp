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

LevelJson Obstacle(const char* piece, const std::string& name, const TrackFrame& f, float lift,
                   Vector3 size, LevelJson overrides = LevelJson::array()) {
    LevelJson t = Place(f.position + Vector3{0, lift, 0}, YawOf(f.forward));
    t["scale"] = Vec(size);
    return Piece(piece, name, std::move(t), std::move(overrides));
}

}  // namespace

bool PlaceLevelItem(const LevelItem& it, const LevelTrack& track, int index, float width,
                    LevelJson& objects, std::string& error) {
    const TrackFrame f = track.At(it.at, it.side);
    const float yaw = YawOf(f.forward);
    if (it.kind == "pool" || it.kind == "fresh") {
        objects.push_back(Pool(it, f, Cat("Pool_", index), width));
    } else if (it.kind == "block") {
        objects.push_back(Obstacle("Block", Cat("Block_", index), f, 0.6f,
                                   {it.j.value("width", 1.6f), 1.2f, 1.0f}));
    } else if (it.kind == "slider") {
        LevelJson moving = {{"endMovement", Vec(f.right * it.j.value("travel", 3.0f))},
                            {"speed", it.j.value("speed", 2.5f)},
                            {"delay", it.j.value("delay", 0.0f)}};
        objects.push_back(Obstacle("Slider", Cat("Slider_", index), f, 0.6f, {1.4f, 1.2f, 1.0f},
                                   LevelJson::array({Set("Korvane::Moving", std::move(moving))})));
    } else if (it.kind == "spinner") {
        // The bar turns on a post that stands still; the post is only a look.
        objects.push_back(Piece("SpinnerPost", Cat("SpinnerPost_", index), Place(f.position, yaw)));
        objects.push_back(
            Obstacle("Spinner", Cat("Spinner_", index), f, 0.5f,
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
            LevelJson::array({Piece("SwingerArm", "", std::move(arm)),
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
    } else {
        error = Cat("item ", index, ": unknown kind \"", it.kind,
                    "\" (pool, fresh, block, slider, spinner, swinger, waiting)");
        return false;
    }
    return true;
}

}  // namespace crewrun
