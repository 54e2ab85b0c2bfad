/*
 * Replaces the global operator new and delete for the whole program so that heap allocations can
 * be counted. Each new form goes through Allocate, which adds to one shared total while a counter
 * lives; each delete form goes to free. An AllocCounter notes the total as its start and reports
 * the difference, so several can overlap.
 */
#include "support/AllocCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// The number of live counters, not a flag, so one ending doesn't stop the count for another.
std::atomic<int> gCounting{0};
std::atomic<size_t> gAllocations{0};

void* Allocate(std::size_t size, std::size_t align) {
    if (gCounting.load(std::memory_order_relaxed) > 0)
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for a failure below.
    if (size == 0) size = 1;
    // aligned_alloc gets a size rounded up to a multiple of align: 40 bytes at 32 become (40 + 31)
    // / 32 * 32 = 64. The plain forms pass 0 and take malloc.
    void* p = align > alignof(std::max_align_t)
                  ? std::aligned_alloc(align, (size + align - 1) / align * align)
                  : std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size, 0);
}
void* operator new[](std::size_t size) {
    return Allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return Allocate(size, std::size_t(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return Allocate(size, std::size_t(a));
}
// The nothrow forms too: the library (temporary buffers of stable_sort) pairs them with
// the plain deletes below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // The form is noexcept: an escaping bad_alloc would end the program.
    try {
        return Allocate(size, 0);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size, 0);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size, std::size_t(a));
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size, std::size_t(a));
    } catch (...) {
        return nullptr;
    }
}
// free takes memory from both malloc and aligned_alloc, so no delete form needs the size or
// alignment.
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace platform::testing {

AllocCounter::AllocCounter() : start_(gAllocations.load()) {
    gCounting.fetch_add(1);
}
AllocCounter::~AllocCounter() {
    gCounting.fetch_sub(1);
}
size_t AllocCounter::Count() const {
    return gAllocations.load() - start_;
}
// Moves this counter's start only; the shared total and other counters stay as they are.
void AllocCounter::Reset() {
    start_ = gAllocations.load();
}

}  // namespace platform::testing
