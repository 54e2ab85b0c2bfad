/*
 * Guards JSON parsing in two stages. CheckJsonShape scans the raw text with a flat loop and bounds
 * nesting and element counts; it does not validate, so broken syntax can pass and is left to the
 * parser. ParseJsonOnce then builds the document through OnceSax, which forwards each event to the
 * library's builder while tracking the position, so the first repeated key can be reported with
 * its pointer.
 */
#include "platform/data/JsonShape.h"

#include <set>
#include <vector>

namespace platform {

std::optional<std::string> CheckJsonShape(std::string_view text, int maxDepth, size_t maxElements) {
    // commas[d]: separators seen in the open container at depth d (entries = commas + 1).
    std::vector<size_t> commas(static_cast<size_t>(maxDepth) + 1, 0);
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so \" does not end the string, and in
            // \\" the quote does end it.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                // Tested before commas is indexed: it has maxDepth + 1 slots, so maxDepth is the
                // last valid index.
                if (++depth > maxDepth) {
                    return "nesting is deeper than the limit of " + std::to_string(maxDepth) +
                           " levels";
                }
                commas[size_t(depth)] = 0;
                break;
            case ']':
            case '}':
                // A stray closing bracket must not take depth below 0, as depth is used as an
                // index.
                if (depth > 0) --depth;
                break;
            case ',':
                // With a limit of 3, [1,2,3] has two commas and passes, while the third comma of
                // [1,2,3,4] fails.
                if (depth > 0 && ++commas[size_t(depth)] >= maxElements) {
                    return "an array or object has more than the limit of " +
                           std::to_string(maxElements) + " elements";
                }
                break;
            default:
                break;
        }
    }
    return std::nullopt;
}

namespace {

// The library's own document builder, with a record of where the parser is, so a repeated
// key can be named by its pointer. Linear in the text, unlike a parser callback.
class OnceSax {
public:
    // The true makes the builder throw on a parse error, which JsonFile::Parse catches.
    OnceSax(Json& result, std::optional<DuplicateKey>& duplicate)
        : dom_(result, true), duplicate_(duplicate) {}

    bool null() { return Element() && dom_.null(); }
    bool boolean(bool v) { return Element() && dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return Element() && dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Element() && dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) {
        return Element() && dom_.number_float(v, s);
    }
    bool string(Json::string_t& v) { return Element() && dom_.string(v); }
    bool binary(Json::binary_t& v) { return Element() && dom_.binary(v); }
    bool start_object(std::size_t n) {
        // Counted before the new level is pushed, so the container takes an index in its parent
        // and not in itself.
        Element();
        levels_.push_back({true, 0, {}, {}});
        return dom_.start_object(n);
    }
    bool end_object() {
        levels_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) {
        Element();
        levels_.push_back({false, 0, {}, {}});
        return dom_.start_array(n);
    }
    bool end_array() {
        levels_.pop_back();
        return dom_.end_array();
    }
    bool key(Json::string_t& k) {
        Level& top = levels_.back();
        top.key = k;
        // The key is stored in the level first, so Pointer ends with the repeated key. Later
        // duplicates are ignored and parsing goes on.
        if (!top.keys.insert(k).second && !duplicate_) duplicate_ = DuplicateKey{k, Pointer()};
        return dom_.key(k);
    }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& ex) {
        return dom_.parse_error(position, token, ex);
    }

private:
    struct Level {
        bool object;
        size_t index;  // of the next element, in an array
        std::string key;
        std::set<std::string, std::less<>> keys;
    };

    // A value starts: in an array it takes the next index.
    bool Element() {
        if (!levels_.empty() && !levels_.back().object) ++levels_.back().index;
        return true;
    }
    std::string Pointer() const {
        std::string out;
        for (const Level& l : levels_) {
            out += '/';
            if (!l.object) {
                // The index is already one past the current element. In {"list":[5,{"a":1,"a":2}]}
                // it is 2 inside the inner object, giving "/list/1/a".
                out += std::to_string(l.index - 1);
                continue;
            }
            for (char c : l.key)
                out += c == '~'   ? std::string("~0")
                       : c == '/' ? std::string("~1")
                                  : std::string(1, c);
        }
        return out;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    std::optional<DuplicateKey>& duplicate_;
    std::vector<Level> levels_;
};

}  // namespace

Json ParseJsonOnce(std::string_view text, std::optional<DuplicateKey>& duplicate) {
    // A value left from an earlier call would keep a new duplicate from being recorded.
    duplicate.reset();
    Json result;
    OnceSax sax(result, duplicate);
    // The result can be ignored, since errors throw and the handlers do not stop at a duplicate.
    Json::sax_parse(text.begin(), text.end(), &sax);
    return result;
}

}  // namespace platform
