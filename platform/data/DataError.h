#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

/// `text` with control characters escaped ("\n", "\u0001"), so names and strings from data
/// never split a message into lines or forge one.
inline std::string EscapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7f) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(u));
            out += buf;
        }
    }
    return out;
}

/// Longest stretch without a space a message keeps whole; names from data beyond it are cut.
inline constexpr size_t kMaxMessageRun = 80;
/// Bytes of a cut name that are kept.
inline constexpr size_t kKeptNameBytes = 40;

/// A JSON pointer with each overlong segment (a key from data) cut the same way.
inline std::string ShortenPointer(std::string_view pointer) {
    std::string out;
    size_t i = 0;
    while (i < pointer.size()) {
        size_t end = pointer.find('/', i + 1);
        if (end == std::string_view::npos) end = pointer.size();
        const std::string_view segment = pointer.substr(i, end - i);
        if (segment.size() <= kMaxMessageRun) {
            out.append(segment);
        } else {
            size_t keep = kKeptNameBytes;
            while (keep > 0 && (static_cast<unsigned char>(segment[keep]) & 0xC0) == 0x80)
                --keep;
            out.append(segment.substr(0, keep)).append("...");
        }
        i = end;
    }
    return out;
}

/// `text` with every stretch of more than kMaxMessageRun bytes without a space (a name from
/// data: a type, key, field or path) cut to its first bytes, "...", its closing quote and its
/// length in characters, so a 160,000-character name makes a readable line.
inline std::string ShortenRuns(std::string_view text) {
    std::string out;
    out.reserve(std::min(text.size(), size_t(4096)));
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view run = text.substr(i, end - i);
        if (run.size() <= kMaxMessageRun) {
            out.append(run);
        } else if (run.front() == '/') {
            // A pointer ("needed by ... at /objects/3/...") is long by depth, not by a name.
            out.append(ShortenPointer(run));
        } else {
            size_t keep = kKeptNameBytes;
            // Never split a UTF-8 sequence: back up to the start of a character.
            while (keep > 0 && (static_cast<unsigned char>(run[keep]) & 0xC0) == 0x80)
                --keep;
            size_t tail = run.size();
            while (tail > keep && run.size() - tail < 3 && std::strchr("'\":?),", run[tail - 1]))
                --tail;
            size_t head = 0;
            while (head < 2 && head < tail && std::strchr("'\"#(", run[head]))
                ++head;
            size_t characters = 0;
            for (const char c : run.substr(head, tail - head))
                characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
            out.append(run.substr(0, keep)).append("...").append(run.substr(tail));
            out.append(" (").append(std::to_string(characters)).append(" characters)");
        }
        if (end < text.size()) out += ' ';
        i = end + 1;
    }
    return out;
}

/// What went wrong loading a data file: the file, where in it and what was expected.
struct DataError {
    /// The file as the loader names it ("scenes/Level1.json", relative to the asset root).
    std::string file;
    /// JSON pointer of the offending value ("/objects/2/components/0/fields/speed"); empty
    /// when the whole file is at fault.
    std::string jsonPath;
    /// What was wrong and what was expected.
    std::string what;
    /// The other errors found in the same load, in the order found (their own `further`
    /// is empty).
    std::vector<DataError> further;

    /// "file: /json/path: what" (the path part is left out when empty), then one line for
    /// each further error.
    std::string Message() const {
        std::string out = Line();
        for (const DataError& e : further) {
            out += '\n';
            out += e.Line();
        }
        return out;
    }
    /// This error's own line, control characters escaped.
    std::string Line() const {
        std::string out = file;
        out += ": ";
        if (!jsonPath.empty()) {
            out += ShortenPointer(jsonPath);
            out += ": ";
        }
        out += ShortenRuns(what);
        return EscapeControls(out);
    }
};

/// A loaded value or the errors that stopped the load.
template <class T>
class DataResult {
public:
    /// A success.
    DataResult(T value) : value_(std::move(value)) {}
    /// A failure.
    DataResult(DataError error) : error_(std::move(error)) {}

    /// True when the load succeeded.
    explicit operator bool() const { return value_.has_value(); }
    /// The value; only valid when the load succeeded.
    T& Value() { return *value_; }
    const T& Value() const { return *value_; }
    /// The error; empty fields when the load succeeded.
    const DataError& Error() const { return error_; }

private:
    std::optional<T> value_;
    DataError error_;
};

}  // namespace platform
