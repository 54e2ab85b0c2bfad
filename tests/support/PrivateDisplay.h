#pragma once

#include <sys/types.h>

#include <string>

namespace platform::testing {

// Without a display, a private Xvfb is started for the test (when installed) and stopped
// after it, so the window host is exercised on machines with no screen too.
class PrivateDisplay {
public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;
    bool Ok() const { return ok_; }

private:
    static bool SdlReaches();
    void Start();
    void Stop();

    pid_t pid_ = -1;
    std::string display_;
    bool ok_ = false;
};

}  // namespace platform::testing
