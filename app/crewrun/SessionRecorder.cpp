#include "app/crewrun/SessionRecorder.h"

#include <algorithm>

#include "platform/runtime/Engine.h"
#include "platform/storage/KeyValueStore.h"

namespace crewrun {

std::function<double()> SessionRecorder::Clock(std::function<double()> real) {
    return [this, real = std::move(real)] {
        const double t = real();
        if (session_.clock.size() < kMaxReadings) {
            session_.clock.push_back(t);
        } else if (!full_) {
            full_ = true;
            // What was kept replays; the frames after it are not in the file.
            session_.frames = std::min<uint64_t>(session_.frames, session_.clock.size() - 1);
        }
        return t;
    };
}

void SessionRecorder::Begin(platform::Engine& engine, std::string host, std::string scene,
                            uint64_t seed) {
    session_.host = std::move(host);
    // Erased rather than resized: GCC 12 at -O3 sees a false out-of-bounds write in resize.
    if (session_.clock.size() > 1)
        session_.clock.erase(session_.clock.begin() + 1, session_.clock.end());
    session_.scene = std::move(scene);
    session_.seed = seed;
    session_.width = engine.ScreenWidth();
    session_.height = engine.ScreenHeight();
    session_.safeArea = {engine.SafeInsetTop(), engine.SafeInsetRight(), engine.SafeInsetBottom(),
                         engine.SafeInsetLeft()};
    // What the store holds now, after its file was read (and any bad values dropped).
    session_.store = engine.System<platform::KeyValueStore>().Values();
    session_.events.clear();
}

void SessionRecorder::Event(const platform::Engine& engine, const platform::HostEvent& e) {
    if (full_) return;
    SessionRecording::Event event{engine.FrameCount(), e};
    if (e.kind == platform::HostEvent::Kind::Resize) {
        event.event.width = engine.ScreenWidth();
        event.event.height = engine.ScreenHeight();
    }
    session_.events.push_back(event);
}

void SessionRecorder::Frames(uint64_t frames) {
    if (!full_) session_.frames = frames;
}

}  // namespace crewrun
