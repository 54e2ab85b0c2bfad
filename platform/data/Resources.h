#pragma once

#include <string>
#include <string_view>

#include "platform/data/Assets.h"
#include "platform/data/ObjectTemplate.h"

namespace platform {

/// Assets found by resource path under <asset root>/resources/ (the UI kit's "KUI/...").
class Resources {
public:
    /// The asset path of a resource path: "KUI/Coins/Coins" -> "resources/KUI/Coins/Coins".
    static std::string AssetPathOf(std::string_view resourcePath) {
        return "resources/" + std::string(resourcePath);
    }
    /// The object template at `resourcePath`; null, with one error logged, when missing or bad.
    static ObjectTemplate* LoadTemplate(std::string_view resourcePath) {
        return Load<ObjectTemplate>(resourcePath);
    }
    /// The asset of type T at `resourcePath`; null, with one error logged, on failure.
    template <class T>
    static T* Load(std::string_view resourcePath) {
        return Assets::Load<T>(AssetPathOf(resourcePath));
    }
};

}  // namespace platform
