// The window tests load Mesa's X11 driver and SDL's D-Bus helpers, which trip sanitizers on
// their own: LLVM frees buffers made with new[] through free(), and libdbus keeps a buffer
// to the end. Neither is ours; keep them from failing sanitizer runs.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() {
    return "alloc_dealloc_mismatch=0";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
#endif
