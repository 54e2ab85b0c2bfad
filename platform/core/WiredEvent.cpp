#include "platform/core/WiredEvent.h"

#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Console.h"

namespace platform {

namespace {

// The receiver and method of an entry built in code, by name.
const MethodInfo* ResolveByName(const WiredCall& call, Object& target, Object*& receiver) {
    receiver = &target;
    if (auto* so = dynamic_cast<SceneObject*>(&target)) {
        if (!call.component.empty() && call.component != "SceneObject") {
            const TypeInfo* type = TypeRegistry::Find(call.component);
            receiver = type ? so->FindComponent(*type) : nullptr;
        }
    }
    return receiver ? receiver->Type().FindMethod(call.method) : nullptr;
}

// Components carry no name of their own; the message names their object.
const std::string& TargetName(const Object& target) {
    if (auto* c = dynamic_cast<const Component*>(&target)) return c->Owner().Name();
    return target.Name();
}

}  // namespace

void WiredEvent::Invoke() const {
    for (const WiredCall& call : calls) {
        Object* target = call.target.Get();
        if (!target) continue;
        Object* receiver = target;
        const MethodInfo* method = call.resolved;
        if (method && call.componentType) {
            auto* so = dynamic_cast<SceneObject*>(target);
            receiver = so ? so->FindComponent(*call.componentType) : nullptr;
        }
        // A target re-pointed by code may no longer carry the loaded method.
        if (!method || (receiver && !receiver->Type().IsA(*method->owner)))
            method = ResolveByName(call, *target, receiver);
        if (!method || !receiver) {
            Console::Error("WiredEvent: '" + TargetName(*target) + "' has no " +
                           (call.component.empty() ? std::string("SceneObject") : call.component) +
                           "." + call.method);
            continue;
        }
        InvokeMethod(*receiver, *method, call.arg);
    }
    listeners_.Invoke();
}

}  // namespace platform
