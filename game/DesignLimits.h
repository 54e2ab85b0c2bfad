#pragma once

#include <cstdint>

// Bounds of the designer's numbers: beyond them a level cannot be played or the machine runs
// out. Scene loading refuses values outside them (through the fields' registered ranges), and
// the level tool checks its description against the same constants.
namespace Korvane::design_limits {

/// Most followers one crew spawns. Every follower is a physics body pushed by its neighbours
/// each step; past this a frame no longer fits a phone's budget.
inline constexpr int32_t kMaxCrew = 1000;
/// Most lateral slots of the start formation.
inline constexpr int32_t kMaxCrewRow = 32;
/// The crew's pace, seconds per world unit of track: below the least the track is over in
/// a frame or two, above the most a level lasts hours.
inline constexpr float kMinCrewSpeed = 0.001f;
inline constexpr float kMaxCrewSpeed = 1000.0f;
/// Widest steering range and sideways follower offset, world units either side.
inline constexpr float kMaxSteer = 100.0f;
/// Copies one spawner (flock, random placer, pool entry) makes.
inline constexpr int32_t kMaxSpawnCount = 1000;
/// Track sampling: least distance between path points (world units), most samples per segment.
inline constexpr float kMinTrackStep = 0.01f;
inline constexpr float kMaxTrackStep = 1000.0f;
inline constexpr int32_t kMaxTrackSamples = 100000;
/// Longest delay or period a designer gives a moving part, seconds.
inline constexpr float kMaxSeconds = 3600.0f;

}  // namespace Korvane::design_limits
