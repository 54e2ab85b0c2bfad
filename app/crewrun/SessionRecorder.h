#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "app/crewrun/SessionRecording.h"

namespace platform {
class Engine;
}

namespace crewrun {

/// Fills a SessionRecording while a host runs the engine: the engine reads its clock through
/// Clock(), the host hands every event it gave the engine to Event().
class SessionRecorder {
public:
    /// Past this many clock readings (about an hour at 60 frames a second with a trace) the
    /// recording stops, still whole up to there.
    static constexpr size_t kMaxReadings = 4'000'000;

    /// The clock to give the engine: `real` read and kept.
    std::function<double()> Clock(std::function<double()> real);
    /// Where a replay starts: the engine is made, the store open, the screen sized; the scene
    /// is about to load. Readings until here have no counterpart in a replay.
    void Begin(platform::Engine& engine, std::string host, std::string scene, uint64_t seed);
    /// An event the host handed to the engine (before frame FrameCount() + 1).
    void Event(const platform::Engine& engine, const platform::HostEvent& event);
    /// Frames the host ran in all.
    void Frames(uint64_t frames);
    /// The file's text.
    std::string Text() const { return session_.ToJson(); }
    const SessionRecording& Session() const { return session_; }

private:
    SessionRecording session_;
    bool full_ = false;
};

}  // namespace crewrun
