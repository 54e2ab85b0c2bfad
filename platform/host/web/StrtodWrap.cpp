// The browser build's strtod (the linker sends every call here): the C library's does its
// arithmetic in 128-bit long double, which wasm has only in software, and loading a level
// reads thousands of numbers. The short ones take the exact fast path; the rest go on to
// the library.
#include "platform/host/web/ShortDecimal.h"

extern "C" double __real_strtod(const char* text, char** end);

extern "C" double __wrap_strtod(const char* text, char** end) {
    double value = 0.0;
    const char* stop = nullptr;
    if (!platform::ParseShortDecimal(text, value, stop)) return __real_strtod(text, end);
    if (end) *end = const_cast<char*>(stop);
    return value;
}
