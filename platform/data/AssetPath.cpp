/*
 * Turns a path as data writes it into the one form used as a key, or refuses it with a reason.
 */
#include "platform/data/AssetPath.h"

namespace platform {

std::string AssetPath::Normalize(std::string_view path, std::string& why) {
    constexpr std::string_view kExtension = ".json";
    // Only one ending is dropped, so "a.json.json" becomes "a.json". A path that is just ".json"
    // is kept whole instead of turning empty.
    if (path.size() > kExtension.size() && path.ends_with(kExtension)) {
        path.remove_suffix(kExtension.size());
    }
    if (path.empty()) {
        why = "an asset path may not be empty";
        return {};
    }
    if (path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos) {
        why = "asset path '" + std::string(path) +
              "' must be relative to the asset root, with '/' between folders";
        return {};
    }
    // What no file system can hold is refused here, where the data that asks for it is known.
    constexpr size_t kMaxPath = 1024, kMaxSegment = 255 - kExtension.size();
    if (path.size() > kMaxPath) {
        why = "an asset path may not be longer than " + std::to_string(kMaxPath) + " characters";
        return {};
    }
    // Every segment must name something: no "..", ".", or empty segments.
    size_t start = 0;
    // The loop also runs when start equals the size, so a trailing slash is caught: "a/" reaches
    // start 2 and yields an empty segment.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") {
            why = "asset path '" + std::string(path) +
                  "' may not contain empty, '.' or '..' segments";
            return {};
        }
        // The limit is 250, which leaves room for the five characters of ".json" in a file name of
        // 255.
        if (segment.size() > kMaxSegment) {
            why = "a folder or file name in an asset path may not be longer than " +
                  std::to_string(kMaxSegment) + " characters";
            return {};
        }
        start = end + 1;
    }
    return std::string(path);
}

}  // namespace platform
