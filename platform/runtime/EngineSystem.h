#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

/// When a system's frame hooks run relative to the others, whatever order the systems were
/// first used in. Systems of one phase run in the order they were created.
enum class SystemPhase : int32_t {
    /// Pointer state for the frame (everything after reads it).
    Input,
    /// Scene loads finished at the start of a frame, asset and store services.
    Scenes,
    /// Outside services (social, analytics, haptics).
    Services,
    /// Pointer routing to buttons, clicks, layout (reads input, after scene loads).
    UI,
    /// 3D then 2D worlds.
    Physics,
    /// Tweens and animation, after the components' OnUpdate.
    Animation,
    /// Drawing, last in the frame.
    Render,
};

/// A service of the engine (physics, tweens, input, rendering...). Each frame hook runs on
/// every system in phase order (`kPhase`, declared by each system class); each is optional.
class EngineSystem {
public:
    /// The phase of a system class that declares none.
    static constexpr SystemPhase kPhase = SystemPhase::Services;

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

/// Most system classes a process may have.
inline constexpr size_t kMaxSystemClasses = 64;

/// A small number per system class, handed out at start-up, so an engine finds a system by
/// indexing a fixed array: no type names compared, no scan, no guard on the read. (Read
/// only once an engine runs, which is never during static initialisation.)
size_t NextSystemSlot();
template <class T>
inline const size_t kSystemSlot = NextSystemSlot();

}  // namespace platform
