#pragma once

#include <string>

namespace platform {

/// Holds what libraries write straight to stderr while it lives (driver probes that print
/// "error: XDG_RUNTIME_DIR is invalid..." on their own) and logs it, line by line, as debug
/// lines under `source` when it goes: our own reasons are what the user sees.
class StderrCapture {
public:
    explicit StderrCapture(std::string source);
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

private:
    std::string source_;
    int saved_ = -1;
    int file_ = -1;
};

}  // namespace platform
