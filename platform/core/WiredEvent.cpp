#include "platform/core/WiredEvent.h"

#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Console.h"

namespace platform {

void WiredEvent::Invoke() const {
    for (const WiredCall& call : calls) {
        Object* target = call.target.Get();
        if (!target) continue;
        Object* receiver = target;
        if (auto* so = dynamic_cast<SceneObject*>(target)) {
            if (!call.component.empty() && call.component != "SceneObject") {
                const TypeInfo* type = TypeRegistry::Find(call.component);
                receiver = type ? so->FindComponent(*type) : nullptr;
            }
        }
        const MethodInfo* method = receiver ? receiver->Type().FindMethod(call.method) : nullptr;
        if (!method) {
            Console::Error("WiredEvent: '" + target->Name() + "' has no " +
                           (call.component.empty() ? std::string("SceneObject") : call.component) +
                           "." + call.method);
            continue;
        }
        InvokeMethod(*receiver, *method, call.arg);
    }
    listeners_.Invoke();
}

}  // namespace platform
