/*
 * Writes an entry of object name, colon and hook into one list, then runs the test's action, so
 * whatever the action causes is journaled after the hook itself.
 */
#include "Recorder.h"

#include "platform/core/TypeBuilder.h"

namespace platform::testing {

// Created on first use and kept until the program ends.
std::vector<std::string>& Recorder::Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void Recorder::Note(const char* hook) {
    Journal().push_back(Owner().Name() + ":" + hook);
}

void Recorder::OnUpdate() {
    Note("Update");
    if (onUpdate) onUpdate(*this);
}

void Recorder::OnPhysicsStep() {
    Note("Physics");
    if (onPhysicsStep) onPhysicsStep(*this);
}

void Recorder::Reflect(Reflector<Recorder>&) {}
void Silent::Reflect(Reflector<Silent>&) {}

}  // namespace platform::testing

PLATFORM_REGISTER_TYPE(platform::testing::Recorder)
PLATFORM_REGISTER_TYPE(platform::testing::Silent)
