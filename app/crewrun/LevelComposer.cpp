#include "app/crewrun/LevelComposer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/crewrun/LevelTheme.h"

namespace crewrun {

using nlohmann::json;

namespace {

// A small generator of its own, so the same seed gives the same level on every platform.
struct Draw {
    uint64_t state;

    uint64_t Next() {
        uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    double Unit() { return double(Next() >> 11) / double(1ULL << 53); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    int Pick(int n) { return int(Next() % uint64_t(n)); }
    double Sign() { return Next() & 1 ? 1.0 : -1.0; }
};

double R2(double v) {
    const double r = std::round(v * 100.0) / 100.0;
    return r == 0.0 ? 0.0 : r;
}

// Straight at first, then bends of either hand; each section's handle lies ahead of its
// point, so the game's nearest-first pairing reads it back.
json Track(Draw& d, int sections) {
    json track = json::array({{0.0, 0.0}});
    double x = 0, z = 0, heading = 0;
    const double run = d.Range(18, 26);
    z += run;
    for (int i = 0; i < sections; ++i) {
        const double len = d.Range(34, 46);
        const double hx = x + std::sin(heading) * len * 0.5;
        const double hz = z + std::cos(heading) * len * 0.5;
        heading = std::clamp(heading + d.Sign() * d.Range(0.25, 0.6), -1.0, 1.0);
        const double nx = hx + std::sin(heading) * len * 0.5;
        const double nz = hz + std::cos(heading) * len * 0.5;
        track.push_back({R2(x), R2(z), R2(hx), R2(hz)});
        x = nx;
        z = nz;
    }
    track.push_back({R2(x), R2(z)});
    return track;
}

json Item(Draw& d, const std::string& kind, double at, double hard) {
    const double side = d.Sign();
    json it = {{"kind", kind}, {"at", R2(at)}};
    if (kind == "pool" || kind == "drift") {
        it["side"] = R2(side * 1.75);
        it["color"] = 1 + d.Pick(4);
        it["length"] = 5;
        it["width"] = 3.5;
        if (kind == "drift") {
            it["side"] = R2(side * 1.0);
            it["width"] = 3;
            it["travel"] = R2(-side * 1.5);
            it["speed"] = R2(0.8 + 0.6 * hard);
        }
    } else if (kind == "fresh") {
        it["side"] = R2(side * 1.75);
        it["length"] = 4;
        it["width"] = 3.5;
    } else if (kind == "block" || kind == "trap") {
        it["side"] = R2(side * d.Range(2.3, 2.9));
        it["width"] = R2(0.6 + 0.3 * hard);
        if (kind == "trap") it["warning"] = 14;
    } else if (kind == "slider") {
        it["side"] = R2(side * 2.6);
        it["travel"] = R2(-side * (0.4 + 0.6 * hard));
        it["speed"] = R2(0.8 + 0.6 * hard);
        it["delay"] = R2(d.Range(0, 1));
    } else if (kind == "spinner") {
        it["side"] = R2(side * 2.4);
        it["length"] = R2(1.2 + 0.6 * hard);
        it["time360"] = R2(3.2 - 0.8 * hard);
    } else if (kind == "swinger") {
        it["side"] = R2(side * 3.9);
        it["length"] = R2(1.4 + 0.6 * hard);
        it["angle"] = 55;
        it["time360"] = R2(3.0 - 0.6 * hard);
    } else if (kind == "waiting") {
        it["side"] = R2(side * 1.75);
        it["count"] = 2;
    } else if (kind == "crate") {
        it["side"] = R2(side * 1.6);
        it["count"] = 3;
    } else if (kind == "gap") {
        it["length"] = 0.8;
    }
    return it;
}

}  // namespace

json ComposeLevel(uint64_t seed, int place, int count, const std::string& name) {
    Draw d{seed};
    const double hard = count > 1 ? double(place) / double(count - 1) : 0.0;
    const auto& themes = LevelThemes();
    const LevelTheme& theme = themes[size_t(d.Pick(int(themes.size())))];
    json level = {{"name", name}, {"theme", theme.name}};
    level["width"] = 7;
    level["crew"] = {{"totGuys", 6 + int(std::lround(6 * hard))},
                     {"speed", R2(0.11 - 0.02 * hard)},
                     {"maxOffsetX", 1.9}};
    level["track"] = Track(d, 2 + d.Pick(3));

    // The first item tints the crew, so the gate has someone to let through; the others go
    // round the vocabulary, shifted by place, so every kind turns up in a batch.
    const int n = 3 + int(std::lround(4 * hard)) + d.Pick(2);
    constexpr int kKinds = int(std::size(kComposedKinds));
    const double gate = 0.9;
    // Past the first place the crew is washed clean near the end and tinted again only by a
    // narrow pool, narrower the later the place: what the level asks for is a steady finger.
    const bool precise = hard > 0.0;
    const double itemsEnd = precise ? 0.66 : gate - 0.06;
    json items = json::array();
    for (int i = 0; i < n; ++i) {
        const double at = 0.12 + (itemsEnd - 0.12) * (double(i) + d.Range(0.2, 0.8)) / double(n);
        const std::string kind = i == 0 ? (d.Pick(3) == 0 ? "drift" : "pool")
                                        : kComposedKinds[size_t((place * 3 + i) % kKinds)];
        items.push_back(Item(d, kind, at, hard));
    }
    if (precise) {
        items.push_back({{"kind", "fresh"}, {"at", 0.7}, {"side", 0}, {"length", 3}, {"width", 7}});
        items.push_back({{"kind", "pool"},
                         {"at", 0.78},
                         {"side", R2(d.Sign() * 1.5)},
                         {"color", 1 + d.Pick(4)},
                         {"length", R2(3.0 - 2.0 * hard)},
                         {"width", R2(std::max(0.5, 0.9 - 0.5 * hard))}});
    }
    level["items"] = std::move(items);
    level["gate"] = gate;
    return level;
}

}  // namespace crewrun
