#pragma once

#include <cstdio>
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
            out += jsonPath;
            out += ": ";
        }
        out += what;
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
