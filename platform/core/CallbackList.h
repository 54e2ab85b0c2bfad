#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

/// One (target, handler) pair. Two callbacks are equal when they name the same target and
/// the same handler, however each was built: Bind(this, &T::M) twice gives equal callbacks.
/// A callback whose target is an engine object is skipped once that object is destroyed.
template <class... Args>
class Callback {
public:
    Callback() = default;

    /// A member function of `target`.
    template <class T>
    static Callback Bind(T* target, void (T::*method)(Args...)) {
        return BindMember<T, decltype(method)>(target, method);
    }
    template <class T>
    static Callback Bind(T* target, void (T::*method)(Args...) const) {
        return BindMember<T, decltype(method)>(target, method);
    }
    /// A small lambda acting for `target`; equal to another built for the same target with
    /// a lambda of the same type.
    template <class T, class Fn>
    requires std::is_invocable_v<Fn&, Args...>
    static Callback Bind(T* target, Fn fn) {
        static_assert(sizeof(Fn) <= kStorage && std::is_trivially_copyable_v<Fn>,
                      "callback lambdas must be small and trivially copyable");
        Callback c;
        c.SetTarget(target);
        c.invoke_ = [](const Callback& self, Args... args) {
            const Fn* f = reinterpret_cast<const Fn*>(self.storage_.data());
            (*f)(args...);
        };
        std::memcpy(c.storage_.data(), &fn, sizeof(Fn));
        c.compareStorage_ = false;
        return c;
    }
    /// A free function.
    static Callback From(void (*fn)(Args...)) {
        Callback c;
        c.invoke_ = [](const Callback& self, Args... args) {
            void (*f)(Args...);
            std::memcpy(&f, self.storage_.data(), sizeof(f));
            f(args...);
        };
        std::memcpy(c.storage_.data(), &fn, sizeof(fn));
        return c;
    }

    /// Calls the handler unless its target object has been destroyed.
    void operator()(Args... args) const {
        if (!invoke_) return;
        if (!owner_.IsNone() && !Object::Resolve(owner_)) return;
        invoke_(*this, args...);
    }
    explicit operator bool() const { return invoke_ != nullptr; }
    const void* Target() const { return target_; }

    friend bool operator==(const Callback& a, const Callback& b) {
        if (a.target_ != b.target_ || a.invoke_ != b.invoke_) return false;
        return !a.compareStorage_ || a.storage_ == b.storage_;
    }

private:
    static constexpr size_t kStorage = 24;

    template <class T>
    void SetTarget(T* target) {
        target_ = target;
        if constexpr (std::is_base_of_v<Object, T>) {
            if (target) owner_ = target->Id();
        }
    }
    template <class T, class M>
    static Callback BindMember(T* target, M method) {
        static_assert(sizeof(M) <= kStorage);
        Callback c;
        c.SetTarget(target);
        c.invoke_ = [](const Callback& self, Args... args) {
            M m;
            std::memcpy(&m, self.storage_.data(), sizeof(M));
            (static_cast<T*>(const_cast<void*>(self.target_))->*m)(args...);
        };
        std::memcpy(c.storage_.data(), &method, sizeof(M));
        return c;
    }

    const void* target_ = nullptr;
    ObjectId owner_{};
    void (*invoke_)(const Callback&, Args...) = nullptr;
    bool compareStorage_ = true;
    alignas(std::max_align_t) std::array<std::byte, kStorage> storage_{};
};

/// Ordered list of callbacks. Subscribe appends; Unsubscribe removes the last equal entry;
/// Invoke calls a snapshot, so (un)subscriptions made while invoking apply from the next
/// invocation. Invoking allocates nothing; changing the list copies it.
template <class... Args>
class CallbackList {
public:
    using CallbackType = Callback<Args...>;

    void Subscribe(const CallbackType& cb) {
        auto next = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
        next->push_back(cb);
        list_ = std::move(next);
    }
    template <class T, class M>
    void Subscribe(T* target, M method) {
        Subscribe(CallbackType::Bind(target, method));
    }
    /// Removes the last entry equal to `cb`; returns whether one was found.
    bool Unsubscribe(const CallbackType& cb) {
        if (!list_) return false;
        for (size_t i = list_->size(); i-- > 0;) {
            if ((*list_)[i] == cb) {
                auto next = std::make_shared<List>(*list_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                list_ = next->empty() ? nullptr : std::move(next);
                return true;
            }
        }
        return false;
    }
    template <class T, class M>
    bool Unsubscribe(T* target, M method) {
        return Unsubscribe(CallbackType::Bind(target, method));
    }

    /// Calls every listener of the list as it was when the call began, in order.
    void Invoke(Args... args) const {
        std::shared_ptr<const List> snapshot = list_;
        if (!snapshot) return;
        for (const CallbackType& cb : *snapshot)
            cb(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    bool HasListeners() const { return list_ != nullptr; }
    size_t Count() const { return list_ ? list_->size() : 0; }
    void Clear() { list_.reset(); }

    CallbackList& operator+=(const CallbackType& cb) {
        Subscribe(cb);
        return *this;
    }
    CallbackList& operator-=(const CallbackType& cb) {
        Unsubscribe(cb);
        return *this;
    }

private:
    using List = std::vector<CallbackType>;
    std::shared_ptr<const List> list_;
};

}  // namespace platform
