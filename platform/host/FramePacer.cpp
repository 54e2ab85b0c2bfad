/*
 * Spaces frames by keeping the time of the next slot in next_ and moving it on one period per
 * frame. BeforeFrame sleeps until the slot, while Due only answers whether to run now. Both share
 * next_, and vertical sync resets it to -1.
 */
#include "platform/host/FramePacer.h"

#include <chrono>
#include <thread>

namespace platform {

FramePacer::FramePacer()
    : clock_([] {
          using namespace std::chrono;
          return duration<double>(steady_clock::now().time_since_epoch()).count();
      }),
      sleep_([](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }) {}

double FramePacer::BeforeFrame(int targetFrameRate, int vSyncCount) {
    if (vSyncCount > 0 || targetFrameRate <= 0) {
        next_ = -1.0;
        return 0.0;
    }
    const double period = 1.0 / targetFrameRate;
    const double now = clock_();
    if (next_ < 0.0 || now > next_ + period) {
        next_ = now + period;
        return 0.0;
    }
    const double wait = next_ - now;
    // Counts from the slot, not from now, so lateness does not add up: at 50 fps, a frame due at
    // 1.00 but arriving at 1.01 runs at once and the next slot is 1.02.
    next_ += period;
    if (wait <= 0.0) return 0.0;
    sleep_(wait);
    return wait;
}

bool FramePacer::Due(double now, int targetFrameRate, int vSyncCount) {
    if (vSyncCount > 0) {
        next_ = -1.0;
        const bool run = skipped_ == 0;
        skipped_ = (skipped_ + 1) % vSyncCount;
        return run;
    }
    skipped_ = 0;
    if (targetFrameRate <= 0) return true;
    const double period = 1.0 / targetFrameRate;
    // Display calls come at whole refresh steps: a call a hair before the slot is its call.
    constexpr double kSlack = 0.002;
    if (next_ < 0.0 || now > next_ + period) {
        next_ = now + period;
        return true;
    }
    if (now + kSlack < next_) return false;
    next_ += period;
    return true;
}

}  // namespace platform
