/*
 * Keeps one program-wide sorted list of tag names, which Add extends and IsKnown searches by
 * halving.
 */
#include "platform/core/Tags.h"

#include <algorithm>

namespace platform {
namespace {

// Built on the first call, so Add can run from initializers of globals in other files.
std::vector<std::string_view>& Table() {
    static std::vector<std::string_view> tags = {"MainCamera", "Player", "Untagged"};
    return tags;
}

}  // namespace

bool Tags::Add(std::initializer_list<std::string_view> names) {
    std::vector<std::string_view>& tags = Table();
    for (std::string_view n : names) {
        if (!n.empty() && !IsKnown(n)) tags.push_back(n);
    }
    // Restores the order that binary_search in IsKnown needs.
    std::sort(tags.begin(), tags.end());
    return true;
}

bool Tags::IsKnown(std::string_view name) {
    const std::vector<std::string_view>& tags = Table();
    return std::binary_search(tags.begin(), tags.end(), name);
}

const std::vector<std::string_view>& Tags::All() {
    return Table();
}

}  // namespace platform
