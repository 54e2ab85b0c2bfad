/*
 * Holds two frame-pacing values as a system of the current engine; the setters check the range
 * before storing, and the getters read back the value last accepted.
 */
#include "platform/runtime/Application.h"

#include <string>

#include "platform/log/Console.h"
#include "platform/runtime/Engine.h"

namespace platform {
namespace {

// Kept as a system so the values live and die with their engine.
struct ApplicationSettings final : EngineSystem {
    int targetFrameRate = -1;
    int vSyncCount = 1;
};

// Looked up afresh on each call, so no reference is kept past the engine's life. An engine must be
// current.
ApplicationSettings& Settings() {
    return Engine::Current().System<ApplicationSettings>();
}

}  // namespace

int Application::TargetFrameRate() {
    return Settings().targetFrameRate;
}

void Application::TargetFrameRate(int framesPerSecond) {
    // -1 is exempted before the sign test: 0 and -5 are refused, while -1 and 60 are stored.
    if (framesPerSecond != -1 && framesPerSecond <= 0) {
        Console::Error("Application: target frame rate " + std::to_string(framesPerSecond) +
                       " must be -1 (platform default) or positive; kept " +
                       std::to_string(Settings().targetFrameRate));
        return;
    }
    Settings().targetFrameRate = framesPerSecond;
}

int Application::VSyncCount() {
    return Settings().vSyncCount;
}

void Application::VSyncCount(int count) {
    if (count < 0 || count > 4) {
        Console::Error("Application: vertical-sync count " + std::to_string(count) +
                       " must be 0 to 4; kept " + std::to_string(Settings().vSyncCount));
        return;
    }
    Settings().vSyncCount = count;
}

}  // namespace platform
