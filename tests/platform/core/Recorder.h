#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace platform::testing {

/// Appends "<object>:<hook>" to a shared journal for every hook it receives; optional
/// actions let a test act from inside a hook.
class Recorder : public Component {
    PLATFORM_OBJECT(Recorder, Component)

    static std::vector<std::string>& Journal();
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onPhysicsStep;

protected:
    void OnCreate() override { Note("Create"); }
    void OnEnable() override { Note("Enable"); }
    void OnStart() override { Note("Start"); }
    void OnUpdate() override;
    void OnPhysicsStep() override;
    void OnLateUpdate() override { Note("Late"); }
    void OnDisable() override { Note("Disable"); }
    void OnDestroy() override { Note("Destroy"); }

private:
    void Note(const char* hook);
};

/// Overrides nothing: the engine must never list it for any hook.
class Silent : public Component {
    PLATFORM_OBJECT(Silent, Component)
};

}  // namespace platform::testing
