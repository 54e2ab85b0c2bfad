#pragma once

/// Marks an asset as a level set; the loaders know their own kind.
class ILevelSet {
public:
    virtual ~ILevelSet() = default;
};
