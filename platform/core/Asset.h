#pragma once

#include <string>

#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace platform {

/// A data-only object outside every scene (settings, colour lists, level sets, templates).
/// Loaded once per run and shared by everything that refers to it, so state kept in it
/// lasts while scenes are replaced.
class Asset : public Object {
    PLATFORM_OBJECT(Asset, Object)

    /// Where it was loaded from, relative to the asset root ("settings/KUISettings"); empty
    /// for assets made in code.
    const std::string& AssetPath() const { return assetPath_; }
    void AssetPath(std::string value) { assetPath_ = std::move(value); }

    /// Called once after its fields were filled from data.
    virtual void OnLoaded() {}

private:
    std::string assetPath_;
};

}  // namespace platform
