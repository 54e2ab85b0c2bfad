/*
 * Works out a timeline's length, tells which component type each track drives, and checks the
 * clips for values players cannot use. It only reads the asset's tracks. Validate reports problems
 * without removing anything, so code that plays the clips has to skip the bad ones itself.
 */
#include "platform/anim/TimelineAsset.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/anim/CameraBrain.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"

namespace platform {

// A positive finite duration wins even if clips run past it. Otherwise the latest clip end counts:
// clips at 0 for 2 seconds and at 1.5 for 3 seconds give 4.5. Starting from 0 keeps an empty
// timeline at length 0.
float TimelineAsset::Duration() const {
    if (duration > 0.0f && std::isfinite(duration)) return duration;
    float end = 0.0f;
    for (const TimelineTrack& t : tracks) {
        for (const TimelineClip& c : t.clips) {
            if (std::isfinite(c.End())) end = std::max(end, c.End());
        }
    }
    return end;
}

TimelineOutput TimelineAsset::Output(size_t index) const {
    TimelineOutput out;
    if (index >= tracks.size()) return out;
    const TimelineTrack& t = tracks[index];
    out.streamName = t.name;
    out.track = index;
    // Points into the tracks vector, so the output must not be kept across changes to that vector.
    out.source = &t;
    switch (t.kind) {
        case TimelineTrack::Kind::Animation:
            out.outputType = &Animator::StaticType();
            break;
        case TimelineTrack::Kind::Activation:
            out.outputType = &Transform::StaticType();
            break;
        case TimelineTrack::Kind::VirtualCamera:
            out.outputType = &CameraBrain::StaticType();
            break;
    }
    return out;
}

std::string TimelineAsset::Describe() const {
    return "TimelineAsset '" + (AssetPath().empty() ? Name() : AssetPath()) + "'";
}

bool TimelineAsset::Validate() const {
    bool ok = true;
    for (size_t i = 0; i < tracks.size(); ++i) {
        const TimelineTrack& t = tracks[i];
        for (size_t k = 0; k < t.clips.size(); ++k) {
            const TimelineClip& c = t.clips[k];
            const std::string where = Describe() + " track " + std::to_string(i) + " ('" + t.name +
                                      "') clip " + std::to_string(k);
            // Written as !(x >= 0) so that NaN, for which each comparison is false, is caught
            // together with negative values.
            if (!(c.start >= 0.0f) || !std::isfinite(c.start) || !(c.duration >= 0.0f) ||
                !std::isfinite(c.duration)) {
                Console::Error(where + ": start " + std::to_string(c.start) + " and duration " +
                               std::to_string(c.duration) +
                               " must be finite seconds >= 0; the clip is skipped");
                ok = false;
            }
            // Checked apart from the times, so one clip can log both errors in a single pass.
            if (t.kind == TimelineTrack::Kind::VirtualCamera && c.camera.empty()) {
                Console::Error(where + " is a shot without a camera reference; it is skipped");
                ok = false;
            }
        }
    }
    return ok;
}

}  // namespace platform

void platform::TimelineAsset::Reflect(Reflector<TimelineAsset>& r) {
    r.Field("duration", &TimelineAsset::duration, "seconds; 0: up to the end of the last clip", "s")
        .Field("tracks", &TimelineAsset::tracks, "the tracks, each with its own output binding");
}

PLATFORM_REGISTER_TYPE(platform::TimelineAsset)
