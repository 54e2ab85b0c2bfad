#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/anim/TimelineOutput.h"
#include "platform/anim/TimelineTrack.h"
#include "platform/core/Asset.h"

namespace platform {

/// A timeline: tracks of clips played together by a TimelinePlayer. Data only; which
/// objects the tracks drive is bound on the player.
class TimelineAsset : public Asset {
    PLATFORM_OBJECT(TimelineAsset, Asset)

    /// Seconds; 0: up to the end of the last clip.
    float duration = 0.0f;
    /// The tracks, each with its own output binding.
    std::vector<TimelineTrack> tracks;

    /// Seconds the timeline lasts (never negative).
    float Duration() const;
    /// Output bindings, one per track in track order.
    size_t OutputCount() const { return tracks.size(); }
    /// The output binding of track `index` (empty when out of range).
    TimelineOutput Output(size_t index) const;
    /// Logs an error naming the timeline for clips with a negative start, a negative or
    /// non-finite length, and shot clips without a camera reference; returns whether all
    /// was well. Players skip such clips.
    bool Validate() const;
    /// "TimelineAsset 'path'" for messages.
    std::string Describe() const;

    void OnLoaded() override { Validate(); }
};

}  // namespace platform
