/*
 * Turns a track into two groups of piece entries, the ground tiles and the scenery beside them, by
 * sampling frames at fractions of the track's length. The scenery draws its numbers from one
 * running state seeded by the level's name. Each draw advances that state, so adding, removing or
 * reordering draws changes everything placed after it.
 */
#include "app/crewrun/LevelScenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace crewrun {

using platform::Vector3;

namespace {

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
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return float(state >> 8) / float(1U << 24);
}

}  // namespace

LevelJson LevelGround(const LevelTrack& track, float width,
                      const std::vector<std::pair<float, float>>& gaps, const LevelTheme& theme) {
    constexpr float kPiece = 2.5f;
    LevelJson tiles = LevelJson::array();
    // Rounding up keeps tiles at or under kPiece: a length of 11 gives ceil(4.4) = 5 tiles, 2.2
    // apart and 2.55 long with the overlap. A very short track still gets one.
    const int n = std::max(1, int(std::ceil(track.Length() / kPiece)));
    for (int k = 0; k < n; ++k) {
        const float a = float(k) / float(n), b = float(k + 1) / float(n);
        const float mid = (a + b) * 0.5f;
        const bool inGap = std::any_of(gaps.begin(), gaps.end(), [&](const auto& g) {
            return mid >= g.first && mid <= g.second;
        });
        // A tile goes or stays whole, judged by its middle, so a gap's edges fall on tile
        // boundaries. The numbering skips the dropped tiles.
        if (inGap) continue;
        const TrackFrame f = track.At(mid);
        const float len = track.Length() / float(n) + 0.35f;  // overlap hides seams on curves
        // Odd tiles stand a hair higher so overlaps never fight for the same depth.
        tiles.push_back(Piece(theme.Piece(k % 2 ? "TrackTileA" : "TrackTileB"), Cat("Ground_", k),
                              Place(f.position + Vector3{0, k % 2 ? -0.495f : -0.5f, 0},
                                    YawOf(f.forward), {width, 1.0f, len})));
    }
    // A run-up behind the start, so the first view is not the track's cut end.
    const TrackFrame start = track.At(0.0f);
    // Centred 7 units back and 14 long, so its front edge meets the start point.
    tiles.push_back(Piece(theme.Piece("TrackTileA"), "RunUp",
                          Place(start.position - start.forward * 7.0f + Vector3{0, -0.5f, 0},
                                YawOf(start.forward), {width, 1.0f, 14.0f})));
    return Group("Ground", std::move(tiles));
}

LevelJson LevelScenery(const LevelTrack& track, float width, const std::string& seedName,
                       const LevelTheme& theme) {
    uint32_t state = 0;
    // The cast through uint8_t gives the same seed whether char is signed or not.
    for (char c : seedName)
        state = Hash(state ^ uint32_t(uint8_t(c)));
    LevelJson pieces = LevelJson::array();
    const TrackFrame mid = track.At(0.5f);
    const float span = track.Length() + 80.0f;
    pieces.push_back(Piece(theme.Piece("Grass"), "",
                           Place(mid.position + Vector3{0, -1.05f, 0}, 0, {span, 1, span})));
    // A track under 3 units gives n = 0, so the loop that divides by n does not run.
    const int n = int(track.Length() / 3.0f);
    for (int k = 0; k < n; ++k) {
        // One spot per slot of about 3 units, at a random place inside the slot, which spreads
        // pieces without a regular rhythm.
        const float at = (float(k) + Unit(state)) / float(n);
        const float side = Unit(state) < 0.5f ? -1.0f : 1.0f;
        // For a width of 7 this is 5.5 to 14.5 units from the centre line.
        const float out = width * 0.5f + 2.0f + Unit(state) * 9.0f;
        const TrackFrame f = track.At(at);
        const Vector3 p = f.position + f.right * (side * out);
        float pat = 0, pside = 0;
        track.Project(p, pat, pside);
        if (std::fabs(pside) < width * 0.5f + 1.5f) continue;  // a bend brings the track close
        const float size = 0.8f + Unit(state) * 0.9f;
        const float yaw = Unit(state) * 360.0f;
        // A rockShare of 0.3 makes draws below 0.7 props and the rest rocks.
        if (Unit(state) < 1.0f - theme.rockShare) {
            // The list must not be empty, as size() - 1 would wrap. With two props, a draw of 0.6
            // picks index 1.
            const size_t pick =
                std::min(theme.props.size() - 1, size_t(Unit(state) * float(theme.props.size())));
            pieces.push_back(Piece(theme.Piece(theme.props[pick]), Cat("Tree_", k),
                                   Place(p + Vector3{0, -0.55f, 0}, yaw, {size, size, size})));
        } else {
            pieces.push_back(
                Piece(theme.Piece("Rock"), Cat("Rock_", k),
                      Place(p + Vector3{0, -0.5f, 0}, yaw, {size * 1.3f, size * 0.7f, size})));
        }
    }
    return Group("Scenery", std::move(pieces));
}

}  // namespace crewrun
