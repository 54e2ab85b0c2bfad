/*
 * Converts a session recording to JSON text and back. ToJson writes the fields as they stand,
 * while Parse treats the text as untrusted input: it checks shape, syntax and duplicate keys
 * first, then each field's type and range before using it. Errors name the source and the place in
 * the document, and the first one ends the parse. The checks also secure what the replay relies
 * on: at least one clock reading, readings that never decrease, fewer frames than readings, and
 * events in frame order. LoadFile adds a size limit on the file before parsing.
 */
#include "app/crewrun/SessionRecording.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "app/crewrun/SessionRecorder.h"
#include "platform/data/JsonShape.h"
#include "platform/file/RegularFile.h"

namespace crewrun {
namespace {

using json = nlohmann::json;
using platform::HostEvent;
using platform::PointerAction;

// A long session at 60 frames a second stays far below this.
constexpr size_t kMaxFileBytes = size_t(256) << 20;
// Recording, events, an event, its resize pair.
constexpr int kMaxDepth = 4;

const char* PointerName(PointerAction a) {
    switch (a) {
        case PointerAction::Down:
            return "down";
        case PointerAction::Move:
            return "move";
        case PointerAction::Up:
            return "up";
    }
    // Reached only by a value outside the enumerators, since the switch returns for each of them.
    return "move";
}

// Null tells ToJson that the kind has no "app" entry.
const char* AppName(HostEvent::Kind k) {
    switch (k) {
        case HostEvent::Kind::Pause:
            return "pause";
        case HostEvent::Kind::Resume:
            return "resume";
        case HostEvent::Kind::Quit:
            return "quit";
        default:
            return nullptr;
    }
}

// Builds messages such as `run.json: /events/3/x: expected ...` in the caller's error string,
// which it holds by reference. Fail returns false, so a check can report and leave in one
// statement.
struct Reader {
    std::string where;
    std::string& error;

    bool Fail(const std::string& at, const std::string& message) {
        error = where + ": " + at + ": " + message;
        return false;
    }
    bool Int(const json& obj, const char* key, const std::string& at, int64_t min, int64_t max,
             int64_t& out) {
        const auto it = obj.find(key);
        // An unsigned value too large for int64_t turns negative in the conversion, so
        // 18446744073709551615 reads as -1 and falls below `min`, as long as callers pass a `min`
        // of 0 or more.
        if (it == obj.end() || !it->is_number_integer() || it->get<int64_t>() < min ||
            it->get<int64_t>() > max) {
            std::string m = "expected a whole number from ";
            m.append(std::to_string(min)).append(" to ").append(std::to_string(max));
            return Fail(at + "/" + key, m);
        }
        out = it->get<int64_t>();
        return true;
    }
    // Pointer positions: a screen is at most 16384 pixels a side, and a float must hold it.
    bool Number(const json& obj, const char* key, const std::string& at, double& out) {
        constexpr double kLimit = 1e6;
        const auto it = obj.find(key);
        if (it == obj.end() || !it->is_number() || !std::isfinite(it->get<double>()) ||
            std::fabs(it->get<double>()) > kLimit) {
            return Fail(at + "/" + key, "expected a number from -1000000 to 1000000 (pixels)");
        }
        out = it->get<double>();
        return true;
    }
};

}  // namespace

std::string SessionRecording::ToJson() const {
    json doc;
    doc["recording"] = 1;
    doc["host"] = host;
    doc["scene"] = scene;
    doc["seed"] = seed;
    doc["size"] = {width, height};
    doc["safeArea"] = safeArea;
    // Made an object explicitly: a default json value is null, and an empty store should be
    // written as {}. The event list below is made an array for the same reason, as Parse refuses
    // an "events" that is null.
    json storeJson = json::object();
    for (const auto& [key, value] : store)
        storeJson[key] = value;
    doc["store"] = std::move(storeJson);
    json list = json::array();
    for (const Event& e : events) {
        json entry = {{"frame", e.frame}};
        if (e.event.kind == HostEvent::Kind::Pointer) {
            entry["pointer"] = PointerName(e.event.pointer.action);
            entry["x"] = e.event.pointer.position.x;
            entry["y"] = e.event.pointer.position.y;
        } else if (e.event.kind == HostEvent::Kind::Resize) {
            entry["resize"] = {e.event.width, e.event.height};
        } else if (const char* app = AppName(e.event.kind)) {
            entry["app"] = app;
        } else {
            // An event of kind None has nothing to replay and is left out of the file.
            continue;
        }
        list.push_back(std::move(entry));
    }
    doc["events"] = std::move(list);
    doc["frames"] = frames;
    // The library prints doubles with enough digits to read back the same value, so a replay gets
    // the very readings the engine had.
    doc["clock"] = clock;
    return doc.dump() + "\n";
}

bool SessionRecording::Parse(std::string_view text, std::string_view source, SessionRecording& out,
                             std::string& error) {
    // Starts from defaults, so nothing of an earlier recording remains. After a failure `out` may
    // hold the fields read before the error; callers should use it only when this returns true.
    out = SessionRecording{};
    Reader r{std::string(source), error};
    // A recording comes from someone else's machine: its shape is checked before it is
    // built, so no nesting can exhaust the stack.
    if (auto wrong = platform::CheckJsonShape(text, kMaxDepth, SessionRecorder::kMaxReadings)) {
        error = r.where + ": " + *wrong;
        return false;
    }
    json doc;
    try {
        std::optional<platform::DuplicateKey> duplicate;
        doc = platform::ParseJsonOnce(text, duplicate);
        if (duplicate) {
            error = r.where + ": at " + duplicate->pointer + ": the key \"" + duplicate->key +
                    "\" is given twice in one object";
            return false;
        }
    } catch (const json::exception& e) {
        const std::string what = e.what();
        // The library's messages begin with a tag in brackets: "[json.exception.parse_error.101]
        // parse error at ..." is cut to "parse error at ...". Without a "] " the whole message is
        // kept.
        const size_t cut = what.find("] ");
        error = r.where + ": " + (cut == std::string::npos ? what : what.substr(cut + 2));
        return false;
    }
    // For anything but an object this is end(), so an array or a bare number gets the same "not a
    // session recording" message as an object without the key.
    const auto version = doc.is_object() ? doc.find("recording") : doc.end();
    if (version == doc.end() || !version->is_number_integer() || version->get<int64_t>() != 1) {
        error = r.where + ": not a session recording (expected an object with \"recording\": 1)";
        return false;
    }
    // A missing host counts as "window". The type is tested first because value() with a string
    // default throws on a non-string, and this line is outside the try block; a wrong type becomes
    // "" and fails the next check.
    out.host = doc.value("host", json("window")).is_string() ? doc.value("host", "window") : "";
    if (out.host != "window" && out.host != "web") {
        return r.Fail("/host", "expected \"window\" or \"web\"");
    }
    if (!doc.contains("scene") || !doc["scene"].is_string()) {
        return r.Fail("/scene", "expected the scene's name or path (empty: the showcase)");
    }
    out.scene = doc["scene"].get<std::string>();
    // The parser stores whole numbers from 0 up as unsigned, so the full uint64_t range passes,
    // while -1 and 1.0 are refused.
    if (!doc.contains("seed") || !doc["seed"].is_number_unsigned()) {
        return r.Fail("/seed", "expected a whole number from 0");
    }
    out.seed = doc["seed"].get<uint64_t>();
    // A missing size becomes null and fails the array test. value() returns a copy, which the
    // const reference keeps alive to the end of the function.
    const json& size = doc.value("size", json());
    if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() ||
        !size[1].is_number_integer() || size[0].get<int64_t>() < 1 || size[1].get<int64_t>() < 1 ||
        size[0].get<int64_t>() > 16384 || size[1].get<int64_t>() > 16384) {
        return r.Fail("/size", "expected [width, height] in pixels, each from 1 to 16384");
    }
    out.width = size[0].get<int>();
    out.height = size[1].get<int>();

    // Optional, unlike the size: without it no edge of the screen is covered.
    const json& inset = doc.value("safeArea", json::array({0, 0, 0, 0}));
    if (!inset.is_array() || inset.size() != 4) {
        return r.Fail("/safeArea", "expected [top, right, bottom, left] in pixels");
    }
    for (size_t i = 0; i < 4; ++i) {
        if (!inset[i].is_number_integer() || inset[i].get<int64_t>() < 0 ||
            inset[i].get<int64_t>() > 16384) {
            return r.Fail("/safeArea/" + std::to_string(i), "expected pixels from 0 to 16384");
        }
        out.safeArea[i] = inset[i].get<int>();
    }

    const json& store = doc.value("store", json::object());
    std::string problem;
    // Turned back into text so that the store's own parser applies its rules to the values.
    if (!platform::StoreFormat::Parse(store.dump(), out.store, problem)) {
        return r.Fail("/store", problem);
    }

    const json& clock = doc.value("clock", json());
    if (!clock.is_array() || clock.empty()) {
        return r.Fail("/clock", "expected the engine's clock readings, at least one");
    }
    out.clock.reserve(clock.size());
    for (size_t i = 0; i < clock.size(); ++i) {
        // Equal neighbours are allowed, smaller ones are not: [0, 0.5, 0.5] passes, [0, 0.5, 0.4]
        // fails at /clock/2. The test for i > 0 guards back() on the still empty vector.
        if (!clock[i].is_number() || !std::isfinite(clock[i].get<double>()) ||
            (i > 0 && clock[i].get<double>() < out.clock.back())) {
            return r.Fail("/clock/" + std::to_string(i),
                          "expected a number no smaller than the one before");
        }
        out.clock.push_back(clock[i].get<double>());
    }

    // SessionRecorder keeps one reading from before the first frame, and a frame needs at least
    // one more, so 4 readings allow at most 3 frames.
    if (!doc.contains("frames") || !doc["frames"].is_number_unsigned() ||
        doc["frames"].get<uint64_t>() >= out.clock.size()) {
        return r.Fail("/frames", "expected the number of frames, fewer than the clock readings");
    }
    out.frames = doc["frames"].get<uint64_t>();

    const json& events = doc.value("events", json::array());
    if (!events.is_array()) return r.Fail("/events", "expected an array");
    uint64_t lastFrame = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        const json& e = events[i];
        const std::string at = "/events/" + std::to_string(i);
        if (!e.is_object()) return r.Fail(at, "expected an object");
        int64_t frame = 0;
        // The lower bound is the previous event's frame, so 4 followed by 3 is refused, and
        // several events may share a frame. The frame count itself is allowed, for an event that
        // came after the last frame.
        if (!r.Int(e, "frame", at, int64_t(lastFrame), int64_t(out.frames), frame)) {
            return false;
        }
        lastFrame = uint64_t(frame);
        Event event{uint64_t(frame), {}};
        HostEvent& h = event.event;
        // The first key found decides the kind, in the order pointer, app, resize; further ones in
        // the same entry are not looked at.
        if (e.contains("pointer")) {
            const std::string action =
                e["pointer"].is_string() ? e["pointer"].get<std::string>() : "";
            h.kind = HostEvent::Kind::Pointer;
            if (action == "down") {
                h.pointer.action = PointerAction::Down;
            } else if (action == "move") {
                h.pointer.action = PointerAction::Move;
            } else if (action == "up") {
                h.pointer.action = PointerAction::Up;
            } else {
                return r.Fail(at + "/pointer", "expected \"down\", \"move\" or \"up\"");
            }
            double x = 0, y = 0;
            if (!r.Number(e, "x", at, x) || !r.Number(e, "y", at, y)) return false;
            // Narrowed to float only after Number has limited the size of both values.
            h.pointer.position = {float(x), float(y)};
        } else if (e.contains("app")) {
            const std::string app = e["app"].is_string() ? e["app"].get<std::string>() : "";
            if (app == "pause") {
                h.kind = HostEvent::Kind::Pause;
            } else if (app == "resume") {
                h.kind = HostEvent::Kind::Resume;
            } else if (app == "quit") {
                h.kind = HostEvent::Kind::Quit;
            } else {
                return r.Fail(at + "/app", "expected \"pause\", \"resume\" or \"quit\"");
            }
        } else if (e.contains("resize")) {
            const json& s = e["resize"];
            if (!s.is_array() || s.size() != 2 || !s[0].is_number_integer() ||
                !s[1].is_number_integer() || s[0].get<int64_t>() < 1 || s[1].get<int64_t>() < 1 ||
                s[0].get<int64_t>() > 16384 || s[1].get<int64_t>() > 16384) {
                return r.Fail(at + "/resize", "expected [width, height] in pixels");
            }
            h.kind = HostEvent::Kind::Resize;
            h.width = s[0].get<int>();
            h.height = s[1].get<int>();
        } else {
            return r.Fail(at, "expected a \"pointer\", \"app\" or \"resize\" event");
        }
        out.events.push_back(event);
    }
    return true;
}

bool SessionRecording::LoadFile(const std::string& path, SessionRecording& out,
                                std::string& error) {
    std::string text;
    // The limit applies to the read itself, so an oversized file is refused before any parsing.
    if (!platform::RegularFile::Read(path, kMaxFileBytes, text, error)) {
        error = path + ": " + error;
        return false;
    }
    return Parse(text, path, out, error);
}

}  // namespace crewrun
