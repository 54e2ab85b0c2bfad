#include "platform/core/RepeatedError.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/HookCaller.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Console.h"

namespace platform {
namespace {

bool PowerOfTen(uint64_t n) {
    while (n % 10 == 0)
        n /= 10;
    return n == 1;
}

}  // namespace

void RepeatedError::Report(const char* site, std::string_view text) {
    // Bounded: past this many places, further ones share one count.
    constexpr size_t kMaxKeys = 4096;
    static std::map<std::pair<const char*, uint64_t>, uint64_t> counts;
    const Component* who = HookCaller::Running();
    // Outside every hook (a tool, a test) nothing repeats by itself: each call is said.
    if (!who) {
        Console::Error(text);
        return;
    }
    const uint64_t id = (uint64_t(who->Id().index) << 32) | who->Id().generation;
    auto key = std::make_pair(site, id);
    if (counts.size() >= kMaxKeys && !counts.contains(key)) key = {nullptr, 0};
    const uint64_t n = ++counts[key];
    if (!PowerOfTen(n)) return;
    std::string line(text);
    {
        line.append(" (in ")
            .append(HookCaller::RunningHook())
            .append(" of ")
            .append(who->Type().name)
            .append(" on '")
            .append(who->Owner().Name())
            .append("')");
    }
    if (n > 1) line.append("; ").append(std::to_string(n)).append(" times so far");
    Console::Error(line);
}

}  // namespace platform
