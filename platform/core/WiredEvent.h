#pragma once

#include <string>
#include <vector>

#include "platform/core/CallbackList.h"
#include "platform/core/MethodArg.h"
#include "platform/core/Ref.h"

namespace platform {

/// One entry of a wired event set in scene data: call `method` of the component of type
/// `component` on `target` (or of `target` itself when it is that component, or when
/// `component` is empty or "SceneObject"), with the optional fixed argument.
struct WiredCall {
    Ref<Object> target;
    std::string component;
    std::string method;
    MethodArg arg;
};

/// A callback list whose entries come from data, plus listeners added by code. Invoking
/// calls the data entries in order, then the run-time listeners in subscription order.
/// Copying copies the data entries only: run-time listeners belong to the original.
class WiredEvent {
public:
    WiredEvent() = default;
    WiredEvent(const WiredEvent& other) : calls(other.calls) {}
    WiredEvent& operator=(const WiredEvent& other) {
        calls = other.calls;
        return *this;
    }
    /// Moving keeps the run-time listeners (a growing list of events moves its elements).
    WiredEvent(WiredEvent&& other) noexcept = default;
    WiredEvent& operator=(WiredEvent&& other) noexcept = default;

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
