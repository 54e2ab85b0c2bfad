#pragma once

#include <cstdint>
#include <string>

namespace platform {

/// The kinds of argument a reflected method may take (at most one).
enum class ArgKind : int32_t { None, Bool, Int, Float, String };

/// A fixed argument carried by data, e.g. a wired-event entry's value.
struct MethodArg {
    ArgKind kind = ArgKind::None;
    bool b = false;
    int32_t i = 0;
    float f = 0.0f;
    std::string s;

    static MethodArg Bool(bool v) { return {ArgKind::Bool, v, 0, 0.0f, {}}; }
    static MethodArg Int(int32_t v) { return {ArgKind::Int, false, v, 0.0f, {}}; }
    static MethodArg Float(float v) { return {ArgKind::Float, false, 0, v, {}}; }
    static MethodArg String(std::string v) {
        return {ArgKind::String, false, 0, 0.0f, std::move(v)};
    }
    friend bool operator==(const MethodArg&, const MethodArg&) = default;
};

}  // namespace platform
