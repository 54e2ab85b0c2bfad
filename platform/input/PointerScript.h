#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Input.h"
#include "platform/math/Vector2.h"

namespace platform {

/// What the app's host reports besides input: going to the background, coming back, quitting.
enum class AppEvent : int32_t { Pause, Resume, Quit };

/// A timed list of primary-pointer events and app events for tests, bots and the headless
/// runner, read from a JSON array of {"t": seconds, "pointer": "down"|"move"|"up", "x": px,
/// "y": px} and {"t": seconds, "app": "pause"|"resume"|"quit"}. File positions are screen
/// pixels with the origin top-left (as in screenshots); loaded events hold Input positions
/// (origin bottom-left).
class PointerScript {
public:
    /// One event: script seconds from the start, then either a pointer action with its Input
    /// position or an app event.
    struct Event {
        double time = 0.0;
        PointerAction action = PointerAction::Move;
        Vector2 position;
        bool isApp = false;
        AppEvent app = AppEvent::Pause;
    };

    /// Most events a script may hold.
    static constexpr size_t kMaxEvents = 100000;
    /// Largest script file in bytes.
    static constexpr size_t kMaxFileBytes = 8u << 20;

    /// Parses `text` for a screen of `width` x `height` pixels. On bad data returns false
    /// and sets `error` to one line naming `source`, the entry index and the problem; `out`
    /// is left empty.
    static bool Parse(std::string_view text, std::string_view source, int width, int height,
                      PointerScript& out, std::string& error);
    /// Reads and parses the file at `path` (see Parse).
    static bool LoadFile(const std::string& path, int width, int height, PointerScript& out,
                         std::string& error);

    /// Events in time order (times never decrease).
    const std::vector<Event>& Events() const { return events_; }
    /// Time of the last event; 0 when empty.
    double Duration() const { return events_.empty() ? 0.0 : events_.back().time; }

private:
    std::vector<Event> events_;
};

}  // namespace platform
