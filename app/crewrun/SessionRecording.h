#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/HostEvent.h"
#include "platform/storage/StoreFormat.h"

namespace crewrun {

/// A played session as one file: what the window fed the engine, so a headless run can
/// repeat it frame for frame. The engine's clock readings are kept as read (not as frame
/// lengths), so the replayed frames get the very same seconds.
struct SessionRecording {
    /// One pointer, app or resize event, handed to the engine before frame `frame` + 1.
    struct Event {
        uint64_t frame = 0;
        platform::HostEvent event;
    };

    /// The host that played it: "window" or "web" (whose events also leave trace records).
    std::string host = "window";
    /// Scene as given to play (name or path); the asset root is the replayer's.
    std::string scene;
    uint64_t seed = 1;
    /// Screen size in pixels when the scene loaded.
    int width = 0;
    int height = 0;
    /// Safe-area insets in pixels: top, right, bottom, left.
    std::array<int, 4> safeArea{};
    /// The store's content before the session.
    platform::StoreValues store;
    /// Frames the window ran.
    uint64_t frames = 0;
    /// Every reading of the engine's clock, in order (the first is at engine start).
    std::vector<double> clock;
    std::vector<Event> events;

    /// The file's JSON text.
    std::string ToJson() const;
    /// Parses a recording; false with `error` naming `source` and the member at fault.
    static bool Parse(std::string_view text, std::string_view source, SessionRecording& out,
                      std::string& error);
    static bool LoadFile(const std::string& path, SessionRecording& out, std::string& error);
};

}  // namespace crewrun
