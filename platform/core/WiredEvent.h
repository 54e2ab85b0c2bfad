#pragma once

#include <string>
#include <vector>

#include "platform/core/CallbackList.h"
#include "platform/core/MethodArg.h"
#include "platform/core/Ref.h"

namespace platform {

struct MethodInfo;
struct TypeInfo;

/// One entry of a wired event set in scene data: call `method` of the component of type
/// `component` on `target` (or of `target` itself when it is that component, or when
/// `component` is empty or "SceneObject"), with the optional fixed argument.
struct WiredCall {
    Ref<Object> target;
    std::string component;
    std::string method;
    MethodArg arg;
    /// Filled when the entry is loaded, so invoking looks nothing up by name: the component
    /// type to find on a scene object (none: call the target itself) and the method. An
    /// entry built in code without them is resolved by name on every call.
    const TypeInfo* componentType = nullptr;
    const MethodInfo* resolved = nullptr;
};

/// A callback list whose entries come from data, plus listeners added by code. Invoking
/// calls the data entries in order, then the run-time listeners in subscription order.
/// Copying copies the data entries only: run-time listeners belong to the original. Moving
/// takes both, so a growing vector of structs holding events keeps every listener.
class WiredEvent {
public:
    WiredEvent() = default;
    WiredEvent(const WiredEvent& other) : calls(other.calls) {}
    WiredEvent& operator=(const WiredEvent& other) {
        calls = other.calls;
        return *this;
    }
    // noexcept, or std::vector would grow by copying and drop the listeners.
    WiredEvent(WiredEvent&&) noexcept = default;
    WiredEvent& operator=(WiredEvent&&) noexcept = default;

    /// Calls every entry; an entry whose target is gone is skipped, one whose method cannot
    /// be found logs an error.
    void Invoke() const;
    void AddListener(const Callback<>& cb) { listeners_.Subscribe(cb); }
    template <class T, class M>
    void AddListener(T* target, M method) {
        listeners_.Subscribe(target, method);
    }
    bool RemoveListener(const Callback<>& cb) { return listeners_.Unsubscribe(cb); }
    void RemoveAllListeners() { listeners_.Clear(); }
    /// Data entries plus run-time listeners.
    size_t Count() const { return calls.size() + listeners_.Count(); }

    std::vector<WiredCall> calls;

private:
    CallbackList<> listeners_;
};

}  // namespace platform
