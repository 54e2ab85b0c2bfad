#include "platform/data/JsonShape.h"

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
                if (++depth > maxDepth) {
                    return "nesting is deeper than the limit of " + std::to_string(maxDepth) +
                           " levels";
                }
                commas[size_t(depth)] = 0;
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            case ',':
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

}  // namespace platform
