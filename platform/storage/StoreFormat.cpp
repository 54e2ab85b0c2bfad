/*
 * Turns store file text into a key-to-integer map and back, and holds the key rules. Parse feeds
 * the text to StoreSax, whose handlers either write straight into the output map or return false,
 * which ends the parse with one message. The handler remembers the last key so that the value
 * event after it knows where to store and what to name in an error. Parse empties the map again on
 * failure, so callers get a whole file or nothing.
 */
#include "platform/storage/StoreFormat.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

namespace platform {
namespace {

using json = nlohmann::json;

// Uses the JSON writer as the validator: dump in its default strict mode throws on invalid UTF-8.
bool IsUtf8(std::string_view s) {
    try {
        (void)json(std::string(s)).dump();
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

// Accepts exactly one flat object of integers; anything else stops the parse at once, so
// hostile nesting never builds a document.
class StoreSax {
public:
    StoreSax(StoreValues& out, std::string& problem) : out_(out), problem_(problem) {}

    bool null() { return NotInteger("null"); }
    bool boolean(bool) { return NotInteger("a boolean"); }
    bool number_integer(json::number_integer_t v) { return Integer(v); }
    bool number_unsigned(json::number_unsigned_t v) {
        // Checked while still unsigned, because the cast below would wrap: 18446744073709551615
        // would become -1 and pass the range test in Integer.
        if (v > uint64_t(std::numeric_limits<int>::max())) return OutOfRange(std::to_string(v));
        return Integer(int64_t(v));
    }
    bool number_float(json::number_float_t, const json::string_t& text) {
        // The parser reports any literal with a fraction or exponent here, so 1.0 is refused
        // although its value is whole.
        return NotInteger("the number " + text);
    }
    bool string(json::string_t&) { return NotInteger("a string"); }
    bool binary(json::binary_t&) { return NotInteger("binary data"); }
    bool start_object(std::size_t) {
        // Depth is 0 outside the object and 1 inside it. A second opening brace at depth 1 is a
        // nested value and is refused.
        if (depth_ == 0) {
            depth_ = 1;
            return true;
        }
        return NotInteger("an object");
    }
    bool end_object() {
        depth_ = 0;
        return true;
    }
    bool start_array(std::size_t) {
        if (depth_ == 0) return Fail("the top level is an array, expected an object of integers");
        return NotInteger("an array");
    }
    bool end_array() { return true; }
    bool key(json::string_t& k) {
        std::string why;
        if (!StoreFormat::CheckKey(k, why)) return Fail(why);
        // Works because Integer has already stored the earlier member: in {"a":1,"a":2} the second
        // "a" is found in the map.
        if (out_.find(k) != out_.end()) {
            return Fail("the key " + StoreFormat::Quote(k) + " is given twice");
        }
        key_ = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        // Drop nlohmann's "[json.exception.parse_error.101] " prefix.
        std::string what = ex.what();
        const size_t cut = what.find("] ");
        return Fail(cut == std::string::npos ? what : what.substr(cut + 2));
    }

private:
    bool TopLevelScalar() { return Fail("the top level is not an object of integers"); }
    bool NotInteger(const std::string& what) {
        if (depth_ == 0) return TopLevelScalar();
        return Fail("value of " + StoreFormat::Quote(key_) + " is " + what +
                    ", expected an integer");
    }
    bool OutOfRange(const std::string& text) {
        return Fail("value of " + StoreFormat::Quote(key_) + " (" + text +
                    ") is outside the 32-bit integer range");
    }
    bool Integer(int64_t v) {
        if (depth_ == 0) return TopLevelScalar();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return OutOfRange(std::to_string(v));
        out_[key_] = int(v);
        return true;
    }
    bool Fail(std::string message) {
        // Keeps the first message, the one closest to the cause. The false returned here tells the
        // parser to stop.
        if (problem_.empty()) problem_ = std::move(message);
        return false;
    }

    StoreValues& out_;
    std::string& problem_;
    std::string key_;
    int depth_ = 0;
};

}  // namespace

bool StoreFormat::Parse(std::string_view text, StoreValues& out, std::string& problem) {
    // Both must start empty: leftover entries would be reported as duplicate keys, and Fail does
    // not overwrite an existing message.
    out.clear();
    problem.clear();
    if (text.size() > kMaxFileBytes) {
        problem = "file is " + std::to_string(text.size()) + " bytes, larger than the limit of " +
                  std::to_string(kMaxFileBytes);
        return false;
    }
    StoreSax sax(out, problem);
    bool ok = false;
    try {
        ok = json::sax_parse(text.begin(), text.end(), &sax);
    } catch (const std::exception& e) {
        if (problem.empty()) problem = e.what();
        ok = false;
    }
    if (!ok) {
        if (problem.empty()) problem = "not a store file";
        // Members before the fault are already in the map: {"a":1,"b":"x"} fails at b with a
        // stored.
        out.clear();
    }
    return ok;
}

// Starting from an explicit object makes an empty map come out as {} instead of null.
std::string StoreFormat::Serialize(const StoreValues& values) {
    // Keys were checked on the way in, so dump cannot meet invalid UTF-8.
    json j = json::object();
    for (const auto& [key, value] : values)
        j[key] = value;
    return j.dump(1, '\t', false, json::error_handler_t::replace) + "\n";
}

bool StoreFormat::CheckKey(std::string_view key, std::string& problem) {
    // The limit counts bytes, not characters: 129 two-byte letters are 258 bytes and fail. An
    // empty key passes.
    if (key.size() > kMaxKeyBytes) {
        problem = "key " + Quote(key) + " is " + std::to_string(key.size()) +
                  " bytes, longer than the limit of " + std::to_string(kMaxKeyBytes);
        return false;
    }
    if (!IsUtf8(key)) {
        problem = "key " + Quote(key) + " is not valid UTF-8";
        return false;
    }
    return true;
}

std::string StoreFormat::Quote(std::string_view key) {
    constexpr size_t kShown = 40;
    const bool cut = key.size() > kShown;
    std::string shown(key.substr(0, cut ? kShown : key.size()));
    // Cutting at 40 bytes can split a multi-byte character, so the replace handler is needed;
    // strict mode would throw while an error message is being built.
    std::string quoted = json(shown).dump(-1, ' ', false, json::error_handler_t::replace);
    // Inserts before the closing quote, so a 50-byte key shows its first 40 bytes and then the
    // dots, all inside the quotes.
    if (cut) quoted.insert(quoted.size() - 1, "...");
    return quoted;
}

}  // namespace platform
