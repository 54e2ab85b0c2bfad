#pragma once

#include <cstddef>

namespace platform::testing {

/// Counts heap allocations made on any thread while at least one instance is alive.
/// Every test executable links the counting operator new, which costs one relaxed atomic
/// load when no counter is alive.
class AllocCounter {
public:
    AllocCounter();
    ~AllocCounter();
    AllocCounter(const AllocCounter&) = delete;
    AllocCounter& operator=(const AllocCounter&) = delete;

    /// Allocations since construction or the last Reset().
    size_t Count() const;
    void Reset();

private:
    size_t start_;
};

}  // namespace platform::testing
