#pragma once

namespace Korvane {

/// A component told when the pool hands its object out.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    /// Called right after the copy was activated and placed.
    virtual void OnObjectSpawn() = 0;
};

}  // namespace Korvane
