#pragma once

#include <string>
#include <string_view>

namespace platform {

/// Asset paths as data files write them: relative to the asset root, '/'-separated, without
/// the ".json" ending ("settings/KUISettings", "resources/KUI/Coins/Coins").
class AssetPath {
public:
    /// The canonical form of `path` (a trailing ".json" dropped), or an empty string with
    /// `why` set when the path is empty, absolute, or climbs out of the root.
    static std::string Normalize(std::string_view path, std::string& why);
    /// The file name errors use for an asset path: "settings/KUISettings.json".
    static std::string DisplayName(std::string_view normalized) {
        return std::string(normalized) + ".json";
    }
};

}  // namespace platform
