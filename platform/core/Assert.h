#pragma once

// Programmer errors (a dead Ref dereferenced, a hook list corrupted) stop development builds.
// Run-time failures never come here: they are returned as values plus one log line.
// Define PLATFORM_ASSERT_HANDLER before including to route failures elsewhere.

namespace platform::detail {
[[noreturn]] void AssertFailed(const char* expr, const char* file, int line, const char* msg);
}

#ifndef PLATFORM_ASSERT_HANDLER
#define PLATFORM_ASSERT_HANDLER(expr, file, line, msg) \
    ::platform::detail::AssertFailed(expr, file, line, msg)
#endif

#if defined(PLATFORM_ASSERTS) || !defined(NDEBUG)
#define PLATFORM_ASSERT(cond, msg)                                            \
    do {                                                                      \
        if (!(cond)) PLATFORM_ASSERT_HANDLER(#cond, __FILE__, __LINE__, msg); \
    } while (0)
#else
#define PLATFORM_ASSERT(cond, msg) \
    do {                           \
    } while (0)
#endif
