/*
 * Passes a component's requests to switch on or off, run sequences and schedule delayed calls on
 * to the current FrameLoop, which keeps that state; only the enabled flag is stored here. The
 * HookCaller half brings contact events the other way: the hook mask and the object's active state
 * are checked, then the hook runs inside Guard, whose caught exceptions end up in ReportException.
 */
#include "platform/core/Component.h"

#include "platform/core/FrameLoop.h"
#include "platform/core/HookCaller.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"

namespace platform {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}

void Component::Enabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // The flag is already stored, so a change on an unattached, inactive, not yet created or dying
    // component is only recorded and the loop is not told. The owner test comes first because a
    // component made on its own has none.
    if (!owner_ || !owner_->ActiveInHierarchy() || !created_ || destroying_) return;
    FrameLoop& loop = FrameLoop::Current();
    if (value) {
        loop.TurnOn(*this);
    } else {
        loop.TurnOff(*this);
    }
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    return FrameLoop::Current().StartSequence(*this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle handle) {
    FrameLoop::Current().StopSequence(handle);
}

void Component::StopAllSequences() {
    FrameLoop::Current().StopSequencesOf(*this);
}

void Component::Invoke(std::string_view method, float delay) {
    // The name is resolved now rather than when the delay ends, so a wrong name is reported at the
    // call that made it. The loop receives the MethodInfo, not the string.
    const MethodInfo* m = Type().FindMethod(method);
    if (!m || m->arg != ArgKind::None) {
        Console::Error("Invoke: " + Type().name + " on '" + owner_->Name() + "' has no method '" +
                       std::string(method) + "' without arguments");
        return;
    }
    FrameLoop::Current().InvokeLater(*this, *m, delay);
}

void Component::CancelInvoke() {
    FrameLoop::Current().CancelInvokes(*this);
}

bool Component::IsInvoking() const {
    return FrameLoop::Current().HasInvokes(*this);
}

void Component::Reflect(Reflector<Component>& r) {
    r.Field("enabled", &Component::enabled_,
            "a disabled component gets no frame hooks (contact hooks still reach it)");
}

void HookCaller::ReportException(Component& c, const char* hook, const char* what, bool switchOff) {
    std::string line = std::string(hook) + " of " + c.Type().name + " on '" +
                       (c.owner_ ? c.owner_->Name() : std::string("?")) + "' threw: " + what;
    // A dying component, or one whose hook ran other code on its behalf, is logged and otherwise
    // left as it is.
    if (c.destroying_ || !switchOff) {
        Console::Error(line);
        return;
    }
    // The next frame would throw the same way: one line, then the component stays off.
    // Contact hooks reach disabled components, so they are taken away too; disabling and
    // destruction still run, as they give back what the component holds.
    line += "; the component is switched off";
    Console::Error(line);
    c.hookMask_ &= ~(hooks::kTriggerEnter | hooks::kTriggerExit | hooks::kCollisionEnter |
                     hooks::kTriggerEnter2D);
    // Does nothing if the component was already disabled; in that case clearing the mask bits
    // above is what stops further contact hooks.
    c.Enabled(false);
}

// Contact hooks reach disabled components too (so they can re-enable themselves on a
// contact), but never components of inactive objects or ones being destroyed.
static bool Receives(const Component& c) {
    return c.Owner().ActiveInHierarchy();
}

void HookCaller::TriggerEnter(Component& c, Collider& other) {
    // Wants comes first: it turns away a component being destroyed before Receives follows its
    // owner pointer. The other contact hooks keep the same order.
    if (Wants(c, hooks::kTriggerEnter) && Receives(c))
        Guard(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); });
}
void HookCaller::TriggerExit(Component& c, Collider& other) {
    if (Wants(c, hooks::kTriggerExit) && Receives(c))
        Guard(c, "OnTriggerExit", [&] { c.OnTriggerExit(other); });
}
void HookCaller::CollisionEnter(Component& c, const Collision& collision) {
    if (Wants(c, hooks::kCollisionEnter) && Receives(c))
        Guard(c, "OnCollisionEnter", [&] { c.OnCollisionEnter(collision); });
}
void HookCaller::TriggerEnter2D(Component& c, Collider2D& other) {
    if (Wants(c, hooks::kTriggerEnter2D) && Receives(c))
        Guard(c, "OnTriggerEnter2D", [&] { c.OnTriggerEnter2D(other); });
}

}  // namespace platform

PLATFORM_REGISTER_TYPE(platform::Component)
