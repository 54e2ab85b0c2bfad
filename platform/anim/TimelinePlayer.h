#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/ExposedReference.h"
#include "platform/anim/TimelineAsset.h"
#include "platform/anim/TimelineBinding.h"
#include "platform/core/CallbackList.h"
#include "platform/core/Component.h"

namespace platform {

class Animator;
class CameraBrain;
class VirtualCamera;

/// Plays a TimelineAsset on the objects its tracks are bound to. While playing, each frame
/// (OnUpdate) the playhead advances and every bound track is evaluated: animation clips fire
/// their trigger and state when the playhead reaches their start, activation clips keep
/// their object active inside them (inactive outside), shot clips make the bound camera
/// brain follow the virtual camera named by their exposed reference. Unbound tracks do
/// nothing. Play evaluates time 0 before it returns.
class TimelinePlayer : public Component {
    PLATFORM_OBJECT(TimelinePlayer, Component)

    /// What happens when the playhead reaches the end.
    enum class WrapMode : int32_t {
        /// Stops at the end.
        None,
        /// Stays at the last frame, still playing.
        Hold,
        /// Starts over.
        Loop,
    };
    /// Whether the playhead moves.
    enum class PlayState : int32_t { Stopped, Playing, Paused };

    /// The timeline played.
    Ref<TimelineAsset> timeline;
    /// Starts playing in the component's first frame.
    bool playOnStart = false;
    /// What happens at the end.
    WrapMode wrapMode = WrapMode::None;
    /// Advances by real time (unaffected by the time scale) instead of game time.
    bool unscaledTime = false;
    /// What each track drives, by track index (set in data or with SetBinding).
    std::vector<TimelineBinding> bindings;
    /// Values of the timeline's exposed references (set in data or with SetReferenceValue).
    std::vector<ExposedReference> exposedReferences;

    /// Called after the player stopped, at the end or by Stop.
    CallbackList<> stopped;

    /// Starts from time 0 (restarts when already playing). Without a timeline: a warning.
    void Play();
    /// Stops and rewinds: camera shots are released, activation tracks apply their
    /// post-playback state, then `stopped` is invoked. Nothing happens when stopped already.
    void Stop();
    /// Holds the playhead where it is; shots and activations stay as they are.
    void Pause();
    /// Continues after Pause.
    void Resume();
    /// Whether the playhead moves.
    PlayState State() const { return state_; }
    /// True while playing (not paused or stopped).
    bool IsPlaying() const { return state_ == PlayState::Playing; }
    /// Seconds of the playhead.
    float Time() const { return time_; }
    /// Seconds the timeline lasts (0 without one).
    float Duration() const;

    /// Makes track `track` drive `target` (a component of the track's output type, or an
    /// object carrying one; null unbinds). An index outside the timeline logs an error.
    void SetBinding(size_t track, Object* target);
    /// The same, by the track itself (it must belong to this player's timeline).
    void SetBinding(const TimelineTrack& track, Object* target);
    /// What track `track` drives, or null.
    Object* GetBinding(size_t track) const;
    /// Sets (or with null clears) the object an exposed reference name stands for.
    void SetReferenceValue(std::string_view name, Object* value);
    /// The object an exposed reference name stands for, or null.
    Object* GetReferenceValue(std::string_view name) const;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    void Evaluate(float from, float to, bool includeFrom);
    void EvaluateAnimation(const TimelineTrack& track, Object* target, float from, float to,
                           bool includeFrom);
    void EvaluateActivation(const TimelineTrack& track, Object* target, float time);
    void EvaluateShots(const TimelineTrack& track, Object* target, float time);
    void ReleaseShots();
    void WarnOnce(size_t track, const std::string& message);

    PlayState state_ = PlayState::Stopped;
    float time_ = 0.0f;
    // Active flags of activation targets when playing began, for PostPlayback::Revert.
    std::vector<std::pair<ObjectId, bool>> activeAtStart_;
    std::vector<ObjectId> shotBrains_;
    std::vector<size_t> warnedTracks_;
};

}  // namespace platform
