#pragma once

#include <cstddef>
#include <string>

#include "platform/core/Assert.h"
#include "platform/core/Sequence.h"

namespace platform {

class Component;
class Scene;
class SceneObject;
struct MethodInfo;

/// What objects and components ask of the frame loop that runs them. The core sees only
/// this; the engine implements it, so the core builds without the runtime above it.
class FrameLoop {
public:
    /// The running loop; a programming error when there is none.
    static FrameLoop& Current() {
        PLATFORM_ASSERT(current_ != nullptr, "no engine is running");
        return *current_;
    }
    static FrameLoop* TryCurrent() { return current_; }

    /// Game seconds: the physics clock inside a step, the frame clock outside. Not virtual:
    /// every timed wait reads it.
    double GameTime() const { return inPhysics_ ? fixedTime_ : time_; }
    virtual double RealTime() const = 0;

    virtual Scene& ActiveScene() const = 0;
    virtual SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr) = 0;

    virtual SequenceHandle StartSequence(Component& owner, Sequence sequence) = 0;
    virtual void StopSequence(SequenceHandle handle) = 0;
    virtual void StopSequencesOf(const Component& owner) = 0;
    virtual bool IsSequenceRunning(SequenceHandle handle) const = 0;
    virtual void InvokeLater(Component& target, const MethodInfo& method, float delay) = 0;
    virtual void CancelInvokes(const Component& target) = 0;
    virtual bool HasInvokes(const Component& target) const = 0;

protected:
    FrameLoop() = default;
    ~FrameLoop() = default;
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;
    static void SetCurrent(FrameLoop* loop) { current_ = loop; }

    // The loop's clocks, kept by it.
    double time_ = 0.0;
    double fixedTime_ = 0.0;
    bool inPhysics_ = false;

private:
    friend class Component;
    friend class SceneObject;

    // A component's hooks join or leave the loop's lists.
    virtual void ComponentActivated(Component& c) = 0;
    virtual void ComponentDeactivated(Component& c) = 0;
    virtual void TurnOn(Component& c) = 0;
    virtual void TurnOff(Component& c) = 0;

    static inline FrameLoop* current_ = nullptr;
};

}  // namespace platform
