#pragma once

namespace platform {

/// A service of the engine (physics, tweens, input, rendering...). The engine calls these
/// in the order the systems were added; each is optional.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// At the start of a frame, before pending starts and physics.
    virtual void BeginFrame() {}
    /// Once per physics step, after the components' OnPhysicsStep: step worlds, then
    /// dispatch buffered contacts.
    virtual void PhysicsStep(float /*stepSeconds*/) {}
    /// After the components' OnUpdate, before sequences.
    virtual void Update() {}
    /// After the components' OnLateUpdate, before end-of-frame waits.
    virtual void LateUpdate() {}
    /// After end-of-frame waits and deferred destruction (drawing, input reset).
    virtual void EndFrame() {}
    /// The engine is about to destroy every scene; the system is still usable.
    virtual void Shutdown() {}
};

}  // namespace platform
