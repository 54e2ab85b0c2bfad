#pragma once

#include <string>
#include <string_view>
#include <type_traits>

namespace KUI::detail {

/// Joins text and numbers into one log line (appends, so release builds stay quiet).
template <class... Parts>
std::string Cat(const Parts&... parts) {
    std::string out;
    auto add = [&out](const auto& p) {
        using P = std::decay_t<decltype(p)>;
        if constexpr (std::is_arithmetic_v<P>)
            out.append(std::to_string(p));
        else
            out.append(std::string_view(p));
    };
    (add(parts), ...);
    return out;
}

}  // namespace KUI::detail
