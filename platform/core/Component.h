#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Hooks.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"

namespace platform {

class SceneObject;
class Transform;
class Collider;
class Collider2D;
struct Collision;

/// A behaviour attached to a scene object. Override only the hooks you need (in any access
/// section); the engine calls a hook only on component types that override it.
///
/// Lifecycle, for an object in a scene:
/// - OnCreate once, when the object is (or first becomes) active in the hierarchy, even if the
///   component is disabled; OnDestroy once at destruction if OnCreate ran.
/// - OnEnable / OnDisable each time the component turns on or off: it is on while it is
///   enabled and its object is active in the hierarchy.
/// - OnStart once, before the first OnUpdate or OnPhysicsStep, while on.
class Component : public Object {
    PLATFORM_OBJECT(Component, Object)

    Component() = default;
    ~Component() override;

    /// The scene object this component is attached to.
    SceneObject& Owner() const { return *owner_; }
    /// False for a component made on its own and never attached (reflection, tools).
    bool HasOwner() const { return owner_ != nullptr; }
    Transform& GetTransform() const;

    bool Enabled() const { return enabled_; }
    /// Turning on/off runs OnEnable/OnDisable at once when the object is active.
    void Enabled(bool value);
    /// Enabled and on an object active in the hierarchy (the hooks are running).
    bool IsActiveAndEnabled() const { return on_; }

    /// Starts a sequence owned by this component: it runs to its first wait now. It keeps
    /// running while the component is disabled and ends when the object is deactivated or
    /// the component destroyed.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();

    /// Calls this component's reflected method `method` (no argument) after `delay` game
    /// seconds. An unknown name logs an error and schedules nothing.
    void Invoke(std::string_view method, float delay);
    /// Cancels every pending delayed call of this component.
    void CancelInvoke();
    bool IsInvoking() const;

    template <class T>
    T* GetComponent() const;

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnPhysicsStep() {}
    virtual void OnLateUpdate() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnAppQuit() {}

private:
    friend class SceneObject;
    friend class Engine;
    friend struct HookCaller;
    friend struct Cloner;

    SceneObject* owner_ = nullptr;
    uint32_t hookMask_ = 0;
    int32_t listSlot_[3] = {-1, -1, -1};
    int32_t sequenceCount_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool on_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;
};

}  // namespace platform

#include "platform/core/SceneObject.h"
