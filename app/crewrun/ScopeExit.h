#pragma once

#include <utility>

namespace crewrun {

/// Runs `f` when the scope ends, however it ends (return, break, exception), so clean-up
/// of global state such as the trace sink is written once.
template <class F>
class ScopeExit {
public:
    explicit ScopeExit(F f) : f_(std::move(f)) {}
    ~ScopeExit() { f_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F f_;
};

}  // namespace crewrun
