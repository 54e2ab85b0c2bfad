/*
 * Writes a failed assertion to stderr and flushes it before aborting, since abort need not flush
 * streams.
 */
#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace platform::detail {

void AssertFailed(const char* expr, const char* file, int line, const char* msg) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, expr, msg);
    std::fflush(stderr);
    std::abort();
}

}  // namespace platform::detail
