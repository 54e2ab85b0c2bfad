/*
 * Turns the store's JSON text into a map of integers and back. Parse checks the size, then lets
 * nlohmann's SAX parser push events into StoreSax, which writes good members straight into the
 * caller's map. Faults come in two grades: with a `dropped` list, a member with a bad key or value
 * is noted and skipped, while malformed text, a repeated key or too deep nesting ends the parse
 * and leaves the map empty. CheckKey holds the key rules that Parse and KeyValueStore::SetInt
 * share.
 */
#include "platform/storage/StoreFormat.h"

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {
namespace {

using json = nlohmann::json;

// Under its default strict handler dump throws on invalid UTF-8, so the throw is the answer and
// the dumped text is not needed.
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
// With `dropped`, a member whose key or value breaks the rules is noted there and skipped,
// and the parse goes on with the rest; without it the first such member ends the parse.
class StoreSax {
public:
    StoreSax(StoreValues& out, std::string& problem, std::vector<std::string>* dropped)
        : out_(out), problem_(problem), dropped_(dropped) {}

    bool null() { return skip_ || NotInteger("null"); }
    bool boolean(bool) { return skip_ || NotInteger("a boolean"); }
    bool number_integer(json::number_integer_t v) { return skip_ || Integer(v); }
    bool number_unsigned(json::number_unsigned_t v) {
        if (skip_) return true;
        // Compared before the cast: 18446744073709551615 would turn into -1 as int64_t and pass
        // the range check in Integer.
        if (v > uint64_t(std::numeric_limits<int>::max())) return OutOfRange(std::to_string(v));
        return Integer(int64_t(v));
    }
    // Numbers written as 1.0 or 1e3 arrive here, as do integers too big for 64 bits, so they are
    // refused as non-integers.
    bool number_float(json::number_float_t, const json::string_t& text) {
        return skip_ || NotInteger("the number " + text);
    }
    bool string(json::string_t&) { return skip_ || NotInteger("a string"); }
    bool binary(json::binary_t&) { return skip_ || NotInteger("binary data"); }
    bool start_object(std::size_t) {
        if (skip_) return Deeper();
        if (depth_ == 0) {
            depth_ = 1;
            return true;
        }
        // The bad value is noted first, then skip_ swallows its content: in {"a":{"b":[1]},"c":2}
        // skip_ goes 1, 2, 1, 0 and "c" is read as usual. Without `dropped`, NotInteger returns
        // false and Deeper is not reached.
        return NotInteger("an object") && Deeper();
    }
    bool end_object() {
        if (skip_) {
            --skip_;
            return true;
        }
        depth_ = 0;
        return true;
    }
    bool start_array(std::size_t) {
        if (skip_) return Deeper();
        if (depth_ == 0) return Fail("the top level is an array, expected an object of integers");
        return NotInteger("an array") && Deeper();
    }
    bool end_array() {
        if (skip_) --skip_;
        return true;
    }
    bool key(json::string_t& k) {
        if (skip_) return true;
        std::string why;
        // `out_` doubles as the record of kept keys. A repeat ends the parse even with `dropped`:
        // in {"a":"x","a":1} the first "a" sits in droppedKeys_, so the second one fails.
        if (out_.find(k) != out_.end() || droppedKeys_.count(k)) {
            return Fail("the key " + StoreFormat::Quote(k) + " is given twice");
        }
        if (!StoreFormat::CheckKey(k, why)) {
            if (!dropped_) return Fail(why);
            // The value that follows belongs to no key we keep.
            dropped_->push_back(why);
            keyDropped_ = true;
            return true;
        }
        keyDropped_ = false;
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
    // Nested values are only ever skipped; a file nested past this is not a store file.
    static constexpr int kMaxSkipDepth = 64;

    bool TopLevelScalar() { return Fail("the top level is not an object of integers"); }
    bool NotInteger(const std::string& what) {
        if (depth_ == 0) return TopLevelScalar();
        return Drop("value of " + StoreFormat::Quote(key_) + " is " + what +
                    ", expected an integer");
    }
    bool OutOfRange(const std::string& text) {
        return Drop("value of " + StoreFormat::Quote(key_) + " (" + text +
                    ") is outside the 32-bit integer range");
    }
    bool Integer(int64_t v) {
        if (depth_ == 0) return TopLevelScalar();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return OutOfRange(std::to_string(v));
        // key_ still names the member before the refused key. Without this return, {"a":1,"<257
        // bytes>":5} would store 5 under "a".
        if (keyDropped_) return true;
        out_[key_] = int(v);
        return true;
    }
    bool Drop(std::string message) {
        if (!dropped_) return Fail(std::move(message));
        // A member whose key was refused already has its note, so its value adds none; `message`
        // was built from the earlier member's key_.
        if (!keyDropped_) {
            dropped_->push_back(std::move(message));
            droppedKeys_.insert(key_);  // a second member of that name is still a duplicate
        }
        return true;
    }
    bool Deeper() {
        // The outermost bad container counts as 1, so 64 levels pass and the 65th ends the parse,
        // even with `dropped`.
        if (++skip_ > kMaxSkipDepth) return Fail("a value is nested too deep");
        return true;
    }
    bool Fail(std::string message) {
        if (problem_.empty()) problem_ = std::move(message);
        return false;
    }

    StoreValues& out_;
    std::string& problem_;
    std::vector<std::string>* dropped_;
    std::string key_;
    std::set<std::string, std::less<>> droppedKeys_;
    bool keyDropped_ = false;
    int depth_ = 0;
    int skip_ = 0;
};

}  // namespace

bool StoreFormat::Parse(std::string_view text, StoreValues& out, std::string& problem,
                        std::vector<std::string>* dropped) {
    // Must be empty before parsing, since StoreSax takes a key already in `out` for a duplicate.
    out.clear();
    problem.clear();
    if (dropped) dropped->clear();
    if (text.size() > kMaxFileBytes) {
        problem = "file is " + std::to_string(text.size()) + " bytes, larger than the limit of " +
                  std::to_string(kMaxFileBytes);
        return false;
    }
    StoreSax sax(out, problem, dropped);
    bool ok = false;
    try {
        ok = json::sax_parse(text.begin(), text.end(), &sax);
    } catch (const std::exception& e) {
        if (problem.empty()) problem = e.what();
        ok = false;
    }
    if (!ok) {
        if (problem.empty()) problem = "not a store file";
        out.clear();
        if (dropped) dropped->clear();
    }
    return ok;
}

std::string StoreFormat::Serialize(const StoreValues& values) {
    // Keys were checked on the way in, so dump cannot meet invalid UTF-8.
    json j = json::object();
    for (const auto& [key, value] : values)
        j[key] = value;
    return j.dump(1, '\t', false, json::error_handler_t::replace) + "\n";
}

bool StoreFormat::CheckKey(std::string_view key, std::string& problem) {
    // Length goes first, so the UTF-8 check copies at most 256 bytes. An empty key passes both.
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
    // The cut at byte 40 can split a multi-byte character, and CheckKey quotes keys that are not
    // UTF-8, so bad bytes are replaced here instead of making dump throw.
    std::string quoted = json(shown).dump(-1, ' ', false, json::error_handler_t::replace);
    if (cut) quoted.insert(quoted.size() - 1, "...");
    return quoted;
}

}  // namespace platform
