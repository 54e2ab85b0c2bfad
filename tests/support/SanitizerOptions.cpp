// Tests that draw load Mesa's drivers (llvmpipe with its LLVM, EGL, X11) and SDL's D-Bus
// helpers, which trip sanitizers on their own: LLVM frees buffers made with new[] through
// free(), and the drivers and libdbus keep allocations to the end of the process. None of it
// is ours; keep it from failing sanitizer runs. crewrun links this too in sanitizer builds, as
// the app tests run it.
#if defined(__SANITIZE_ADDRESS__)

// Defined by test programs that open GL through SDL: SDL loads and unloads the drivers itself,
// so what they keep is reported from a module that is gone by the end and that no
// suppression can name. Leak checks stay on in every other program.
extern "C" __attribute__((weak)) const bool crewSkipLeakCheck;

// Runs before the sanitizer is set up, so it must not be instrumented itself.
extern "C" __attribute__((no_sanitize_address)) const char* __asan_default_options() {
    if (&crewSkipLeakCheck != nullptr && crewSkipLeakCheck)
        return "alloc_dealloc_mismatch=0:detect_leaks=0:print_suppressions=0";
    // Malloc stacks by frame pointers: the slow unwinder, called inside a malloc that LLVM
    // makes while it registers a just-compiled shader's unwind tables, waits forever on the
    // unwinder's own lock (a drawing test hung that way).
    return "alloc_dealloc_mismatch=0:print_suppressions=0";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libLLVM\n"
           "leak:libgallium\n"
           "leak:swrast_dri\n"
           "leak:libEGL_mesa\n"
           "leak:libGLX_mesa\n"
           "leak:libglapi\n"
           "leak:libX11\n"
           "leak:libSDL2\n";
}
#endif
