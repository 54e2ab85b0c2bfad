#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "platform/core/CallbackList.h"
#include "platform/core/Reflection.h"
#include "platform/log/Trace.h"

namespace KUI {

namespace detail {
void TraceAction(std::string_view name, size_t listeners);
void TraceAction(std::string_view name, int32_t arg, size_t listeners);
void TraceAction(std::string_view name, std::string_view arg, size_t listeners);
}  // namespace detail

/// One callback list of the action hub, named so that each invocation can be followed in
/// the trace ("ui" record: action, arg, listeners).
template <class... Args>
class KUIAction : public platform::CallbackList<Args...> {
public:
    explicit constexpr KUIAction(std::string_view name) : name_(name) {}
    KUIAction(const KUIAction&) = delete;
    KUIAction& operator=(const KUIAction&) = delete;

    std::string_view Name() const { return name_; }

    /// Traces the invocation, then calls the listeners present when it began, in order;
    /// a list without listeners is not called at all.
    void Invoke(Args... args) const {
        const size_t n = this->Count();
        if (platform::Trace::Active()) Record(n, args...);
        if (n) platform::CallbackList<Args...>::Invoke(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    void Record(size_t n) const { detail::TraceAction(name_, n); }
    template <class A>
    void Record(size_t n, A arg) const {
        if constexpr (std::is_enum_v<A>)
            detail::TraceAction(name_, EnumName(arg), n);
        else
            detail::TraceAction(name_, static_cast<int32_t>(arg), n);
    }
    template <class E>
    static std::string_view EnumName(E value) {
        const platform::EnumInfo* info = platform::EnumSlot<E>();
        const char* n = info ? info->NameOf(static_cast<int64_t>(value)) : nullptr;
        return n ? n : "?";
    }

    std::string_view name_;
};

}  // namespace KUI
