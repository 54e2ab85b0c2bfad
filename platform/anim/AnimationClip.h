#pragma once

#include <string>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/anim/AnimationEvent.h"
#include "platform/core/Asset.h"

namespace platform {

/// Keyframed curves and events played by an animator state. Shared by every animator that
/// plays it; it holds no playback state.
class AnimationClip : public Asset {
    PLATFORM_OBJECT(AnimationClip, Asset)

    /// Seconds of one play-through; 0: up to the last key or event.
    float length = 0.0f;
    /// Starts over at the end instead of holding the last pose.
    bool loop = false;
    /// The animated properties.
    std::vector<AnimationCurve> curves;
    /// Method calls at times of the clip.
    std::vector<AnimationEvent> events;

    /// Seconds of one play-through (never negative).
    float Length() const;
    /// Checks the data once: drops keys and events with non-finite times or values, puts
    /// keys and events in time order and reports each fix as an error naming the clip.
    /// Called after loading and before the first playback; later calls do nothing.
    void Prepare();
    /// Forgets that Prepare ran, after curves or events were edited in code.
    void Changed() { prepared_ = false; }

    void OnLoaded() override { Prepare(); }
    /// "AnimationClip 'path'" for messages.
    std::string Describe() const;

private:
    bool prepared_ = false;
};

}  // namespace platform
