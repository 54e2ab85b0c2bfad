/*
 * Forwards clock reads and settings to whichever engine is current at the moment of the call, so
 * nothing is cached here.
 */
#include "platform/runtime/Time.h"

#include "platform/runtime/Engine.h"

namespace platform {

float Time::UnscaledDeltaTime() {
    return Engine::Current().UnscaledDeltaTime();
}
float Time::GameTime() {
    // A float's steps widen as the value grows: past 131072 seconds, about 36 hours, neighbouring
    // values are 1/64 second apart.
    return float(Engine::Current().GameTime());
}
float Time::RealtimeSinceStartup() {
    return float(Engine::Current().RealTime());
}
float Time::FixedDeltaTime() {
    return Engine::Current().FixedDeltaTime();
}
void Time::FixedDeltaTime(float seconds) {
    Engine::Current().FixedDeltaTime(seconds);
}
float Time::TimeScale() {
    return Engine::Current().TimeScale();
}
void Time::TimeScale(float scale) {
    Engine::Current().TimeScale(scale);
}
uint64_t Time::FrameCount() {
    return Engine::Current().FrameCount();
}
bool Time::InPhysicsStep() {
    return Engine::Current().InPhysicsStep();
}

}  // namespace platform
