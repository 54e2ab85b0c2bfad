/*
 * Plays a timeline by moving a playhead and applying each bound track to its target. Play starts
 * at time 0, OnUpdate advances and handles the end by wrap mode, and both hand a time window to
 * Evaluate, which goes through the tracks in order. Animation clips fire once as the window passes
 * their start, while activation and shot tracks are worked out from the current time alone. Driven
 * objects can call back into the player, so its state is checked again after each track. Stop
 * releases the camera brains and applies each activation track's end setting.
 */
#include "platform/anim/TimelinePlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/anim/CameraBrain.h"
#include "platform/anim/VirtualCamera.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/runtime/Time.h"

namespace platform {
namespace {

SceneObject* ObjectOf(Object* o) {
    if (auto* so = dynamic_cast<SceneObject*>(o)) return so;
    if (auto* c = dynamic_cast<Component*>(o)) return &c->Owner();
    return nullptr;
}

// The component of type T that a binding or reference stands for: the object itself, or the
// first T on its scene object.
template <class T>
T* As(Object* o) {
    if (!o) return nullptr;
    if (auto* t = dynamic_cast<T*>(o)) return t;
    SceneObject* so = ObjectOf(o);
    return so ? so->GetComponent<T>() : nullptr;
}

// The same limits TimelineAsset::Validate reports; NaN fails the comparisons and infinity fails
// isfinite.
bool Valid(const TimelineClip& c) {
    return c.start >= 0.0f && std::isfinite(c.start) && c.duration >= 0.0f &&
           std::isfinite(c.duration);
}

// The end is excluded so that adjoining clips never overlap: with clips 0 to 2 and 2 to 5, time 2
// belongs to the second only.
bool Inside(const TimelineClip& c, float time) {
    return Valid(c) && time >= c.start && time < c.End();
}

}  // namespace

float TimelinePlayer::Duration() const {
    const TimelineAsset* t = timeline.Get();
    return t ? t->Duration() : 0.0f;
}

// ---------------------------------------------------------------------------------------
// Bindings and references

void TimelinePlayer::SetBinding(size_t track, Object* target) {
    // The index can be checked only against a timeline; with none set, the binding is stored
    // unchecked, so bindings may be made first.
    if (const TimelineAsset* t = timeline.Get(); t && track >= t->tracks.size()) {
        Console::Error("TimelinePlayer on '" + Owner().Name() + "': track " +
                       std::to_string(track) + " is not a track of " + t->Describe() + " (it has " +
                       std::to_string(t->tracks.size()) + "); nothing bound");
        return;
    }
    auto it = std::find_if(bindings.begin(), bindings.end(),
                           [&](const TimelineBinding& b) { return b.track == int32_t(track); });
    // A null target removes the entry, so unbinding and never having bound look the same to
    // GetBinding.
    if (!target) {
        if (it != bindings.end()) bindings.erase(it);
        return;
    }
    if (it != bindings.end()) {
        it->target = target;
    } else {
        bindings.push_back({int32_t(track), Ref<Object>(target)});
    }
}

void TimelinePlayer::SetBinding(const TimelineTrack& track, Object* target) {
    const TimelineAsset* t = timeline.Get();
    // The track is identified by address, so a copy of a track is refused even if its contents
    // match. The offset from the first element is then its index.
    if (!t || &track < t->tracks.data() || &track >= t->tracks.data() + t->tracks.size()) {
        Console::Error("TimelinePlayer on '" + Owner().Name() + "': track '" + track.name +
                       "' is not a track of its timeline; nothing bound");
        return;
    }
    SetBinding(size_t(&track - t->tracks.data()), target);
}

Object* TimelinePlayer::GetBinding(size_t track) const {
    for (const TimelineBinding& b : bindings) {
        if (b.track == int32_t(track)) return b.target.Get();
    }
    return nullptr;
}

void TimelinePlayer::SetReferenceValue(std::string_view name, Object* value) {
    auto it = std::find_if(exposedReferences.begin(), exposedReferences.end(),
                           [&](const ExposedReference& r) { return r.name == name; });
    // As with bindings, null removes the entry, and a known name is overwritten so that each name
    // added here stays unique.
    if (!value) {
        if (it != exposedReferences.end()) exposedReferences.erase(it);
        return;
    }
    if (it != exposedReferences.end()) {
        it->value = value;
    } else {
        exposedReferences.push_back({std::string(name), Ref<Object>(value)});
    }
}

Object* TimelinePlayer::GetReferenceValue(std::string_view name) const {
    for (const ExposedReference& r : exposedReferences) {
        if (r.name == name) return r.value.Get();
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Playback

void TimelinePlayer::Play() {
    const TimelineAsset* t = timeline.Get();
    if (!t) {
        Console::Warning("TimelinePlayer on '" + Owner().Name() + "' has no timeline to play");
        return;
    }
    warnedTracks_.clear();
    // Recorded before the first Evaluate, which may already switch these objects, so Revert can
    // restore what they were before playback.
    activeAtStart_.clear();
    for (size_t i = 0; i < t->tracks.size(); ++i) {
        if (t->tracks[i].kind != TimelineTrack::Kind::Activation) continue;
        if (SceneObject* o = ObjectOf(GetBinding(i)))
            activeAtStart_.emplace_back(o->Id(), o->ActiveSelf());
    }
    state_ = PlayState::Playing;
    time_ = 0.0f;
    // Includes the start itself, so clips at 0 take effect within this call and not at the next
    // update.
    Evaluate(0.0f, 0.0f, true);
}

void TimelinePlayer::Stop() {
    if (state_ == PlayState::Stopped) return;
    // Changed before anything is released or switched, so a nested call to Stop returns at once.
    state_ = PlayState::Stopped;
    time_ = 0.0f;
    ReleaseShots();
    if (const TimelineAsset* t = timeline.Get()) {
        for (size_t i = 0; i < t->tracks.size(); ++i) {
            const TimelineTrack& track = t->tracks[i];
            if (track.kind != TimelineTrack::Kind::Activation) continue;
            SceneObject* o = ObjectOf(GetBinding(i));
            if (!o) continue;
            switch (track.postPlayback) {
                case TimelineTrack::PostPlayback::LeaveAsIs:
                    break;
                case TimelineTrack::PostPlayback::Active:
                    o->SetActive(true);
                    break;
                case TimelineTrack::PostPlayback::Inactive:
                    o->SetActive(false);
                    break;
                case TimelineTrack::PostPlayback::Revert:
                    // Matched by object id: an object bound after Play has no recorded value and
                    // is left as it is.
                    for (const auto& [id, active] : activeAtStart_) {
                        if (id == o->Id()) o->SetActive(active);
                    }
                    break;
            }
        }
    }
    // Raised last, when the shots are released and the objects have their final active state.
    stopped.Invoke();
}

void TimelinePlayer::Pause() {
    if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void TimelinePlayer::Resume() {
    if (state_ == PlayState::Paused) state_ = PlayState::Playing;
}

void TimelinePlayer::OnStart() {
    if (playOnStart) Play();
}

// The play state is kept, so if updates resume while still Playing, the shot tracks claim their
// brains again.
void TimelinePlayer::OnDisable() {
    ReleaseShots();
}

void TimelinePlayer::OnUpdate() {
    if (state_ != PlayState::Playing) return;
    // Clamped so the playhead never runs backwards; the windows given to Evaluate rely on from not
    // exceeding to.
    const float dt = std::max(0.0f, unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    const float duration = Duration();
    const float from = time_;
    const float next = from + dt;
    if (next < duration) {
        time_ = next;
        Evaluate(from, next, false);
        return;
    }
    // Evaluate can lead to this player being destroyed; the handle lets the code below notice
    // before touching members.
    const Ref<TimelinePlayer> self(this);
    switch (wrapMode) {
        case WrapMode::Hold:
            // The state stays Playing. Later updates evaluate the window from duration to
            // duration, which fires no animation clip again but keeps applying activation and shot
            // tracks.
            time_ = duration;
            Evaluate(from, duration, false);
            break;
        case WrapMode::Loop:
            // A timeline of length 0 cannot wrap, as fmod by 0 gives NaN, so it ends as with None.
            if (duration > 0.0f) {
                // With duration 4, a playhead at 3.5 and a step of 1, next is 4.5 and wrapped is
                // 0.5. The tail from 3.5 to 4 is played first, then 0 to 0.5. A step spanning
                // several cycles still plays just one tail and one beginning.
                const float wrapped = std::fmod(next, duration);
                time_ = duration;
                Evaluate(from, duration, false);
                // A clip in the tail may have stopped or paused the player; wrapping on would play
                // clips after that.
                if (!self || state_ != PlayState::Playing) return;
                time_ = wrapped;
                Evaluate(0.0f, wrapped, true);
                break;
            }
            [[fallthrough]];
        case WrapMode::None:
            time_ = duration;
            Evaluate(from, duration, false);
            // Skipped if a track has already stopped or paused the player; a paused one ends here
            // after it is resumed.
            if (self && state_ == PlayState::Playing) Stop();
            break;
    }
}

// Applies the tracks for the step from one time to another. includeFrom is set only when the
// window opens a run or a cycle; otherwise the previous step has already handled its start.
void TimelinePlayer::Evaluate(float from, float to, bool includeFrom) {
    const Ref<TimelinePlayer> self(this);
    const PlayState state = state_;
    for (size_t i = 0;; ++i) {
        // Re-read each time: what tracks drive may stop this player or change its timeline.
        const TimelineAsset* t = timeline.Get();
        if (!t || i >= t->tracks.size()) return;
        const TimelineTrack& track = t->tracks[i];
        Object* target = GetBinding(i);
        if (!target) continue;
        switch (track.kind) {
            case TimelineTrack::Kind::Animation:
                EvaluateAnimation(track, target, from, to, includeFrom);
                break;
            case TimelineTrack::Kind::Activation:
                EvaluateActivation(track, target, to);
                break;
            case TimelineTrack::Kind::VirtualCamera:
                EvaluateShots(track, target, to);
                break;
        }
        // Ends the pass when a target destroyed, stopped or paused this player, so that later
        // tracks are not applied on its behalf.
        if (!self || state_ != state) return;
    }
}

void TimelinePlayer::EvaluateAnimation(const TimelineTrack& track, Object* target, float from,
                                       float to, bool includeFrom) {
    Animator* animator = As<Animator>(target);
    if (!animator) {
        // The index comes from the track's address, so the track must be an element of the current
        // timeline's vector.
        WarnOnce(size_t(&track - timeline->tracks.data()),
                 "TimelinePlayer on '" + Owner().Name() + "': animation track '" + track.name +
                     "' is bound to '" + target->Name() + "', which has no Animator");
        return;
    }
    // Playing a state may destroy the animator, so it is held by handle and tested again before
    // the trigger is set.
    const Ref<Animator> ref(animator);
    for (const TimelineClip& c : track.clips) {
        // Fires for starts after from and up to to. Stepping from 1.0 to 1.5, a clip at 1.5 fires
        // now, while one at 1.0 fired in the step before, unless includeFrom is set.
        if (!Valid(c) || c.start > to || c.start < from || (!includeFrom && c.start == from))
            continue;
        if (!c.state.empty()) ref->Play(c.state);
        if (!ref) return;
        if (!c.trigger.empty()) ref->SetTrigger(c.trigger);
    }
}

void TimelinePlayer::EvaluateActivation(const TimelineTrack& track, Object* target, float time) {
    SceneObject* o = ObjectOf(target);
    if (!o) return;
    bool inside = false;
    for (const TimelineClip& c : track.clips)
        inside = inside || Inside(c, time);
    // Outside all valid clips the object is switched off, also in gaps and before the first clip.
    // SetActive is called only on a change, not each frame.
    if (o->ActiveSelf() != inside) o->SetActive(inside);
}

void TimelinePlayer::EvaluateShots(const TimelineTrack& track, Object* target, float time) {
    CameraBrain* brain = As<CameraBrain>(target);
    const size_t index = size_t(&track - timeline->tracks.data());
    if (!brain) {
        WarnOnce(index, "TimelinePlayer on '" + Owner().Name() + "': shot track '" + track.name +
                            "' is bound to '" + target->Name() + "', which has no CameraBrain");
        return;
    }
    // Remembered by id so ReleaseShots can reach the brain even if the track is bound to something
    // else by then.
    if (std::find(shotBrains_.begin(), shotBrains_.end(), brain->Id()) == shotBrains_.end())
        shotBrains_.push_back(brain->Id());
    for (const TimelineClip& c : track.clips) {
        if (!Inside(c, time) || c.camera.empty()) continue;
        // The first clip in list order that holds the time and has a usable camera wins; one whose
        // reference does not resolve is passed over with a warning.
        if (VirtualCamera* shot = As<VirtualCamera>(GetReferenceValue(c.camera))) {
            // Repeated each update while inside the clip; the brain starts a blend only when its
            // target changes, so this does not restart it.
            brain->SetShot(shot, c.blendIn, Id());
            return;
        }
        WarnOnce(index, "TimelinePlayer on '" + Owner().Name() + "': shot track '" + track.name +
                            "' names exposed reference '" + c.camera +
                            "', which is not set to a virtual camera");
    }
    // Reached when no shot applies; the brain ignores it if another owner has set the shot since.
    brain->ReleaseShot(Id());
}

void TimelinePlayer::ReleaseShots() {
    for (ObjectId id : shotBrains_) {
        // Ids are resolved here because a brain may have been destroyed since it was noted; those
        // are skipped.
        if (auto* brain = dynamic_cast<CameraBrain*>(Object::Resolve(id))) brain->ReleaseShot(Id());
    }
    shotBrains_.clear();
}

// Keyed by track, not by message: after one warning, any other problem on that track stays silent
// until Play clears the list.
void TimelinePlayer::WarnOnce(size_t track, const std::string& message) {
    if (std::find(warnedTracks_.begin(), warnedTracks_.end(), track) != warnedTracks_.end()) return;
    warnedTracks_.push_back(track);
    Console::Warning(message);
}

}  // namespace platform

// Besides the settings, the four playback controls are exposed as methods callable by name. The
// playhead and play state are not listed as fields.
void platform::TimelinePlayer::Reflect(Reflector<TimelinePlayer>& r) {
    r.Field("timeline", &TimelinePlayer::timeline, "the timeline played")
        .Field("playOnStart", &TimelinePlayer::playOnStart,
               "starts playing in the component's first frame")
        .Field("wrapMode", &TimelinePlayer::wrapMode, "what happens at the end")
        .Field("unscaledTime", &TimelinePlayer::unscaledTime,
               "advances by real time (unaffected by the time scale) instead of game time")
        .Field("bindings", &TimelinePlayer::bindings,
               "what each track drives, by track index (set in data or with SetBinding)")
        .Field(
            "exposedReferences", &TimelinePlayer::exposedReferences,
            "values of the timeline's exposed references (set in data or with SetReferenceValue)")
        .Method("Play", &TimelinePlayer::Play)
        .Method("Stop", &TimelinePlayer::Stop)
        .Method("Pause", &TimelinePlayer::Pause)
        .Method("Resume", &TimelinePlayer::Resume);
}

PLATFORM_REGISTER_TYPE(platform::TimelinePlayer)
PLATFORM_REGISTER_ENUM(platform::TimelinePlayer::WrapMode,
                       {"None", platform::TimelinePlayer::WrapMode::None},
                       {"Hold", platform::TimelinePlayer::WrapMode::Hold},
                       {"Loop", platform::TimelinePlayer::WrapMode::Loop})
