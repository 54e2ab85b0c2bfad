/*
 * Leaves marks in the log and the store on start and on frames with a pointer press. The press
 * count is kept in the store, not in the component, so it goes on from the value already under
 * `pressKey`.
 */
#include "platform/testing/TraceProbe.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "platform/core/TypeBuilder.h"
#include "platform/input/Input.h"
#include "platform/log/Console.h"
#include "platform/storage/Store.h"

void platform::testing::TraceProbe::Reflect(platform::Reflector<TraceProbe>& r) {
    r.Field("message", &TraceProbe::message, "info line logged on start")
        .Field("key", &TraceProbe::key, "store key written on start")
        .Field("value", &TraceProbe::value, "value written under `key`")
        .Field("pressKey", &TraceProbe::pressKey, "store key counting pointer presses");
}
PLATFORM_REGISTER_TYPE(platform::testing::TraceProbe)

namespace platform::testing {

void TraceProbe::OnStart() {
    Console::Info(message);
    Store::SetInt(key, value);
}

void TraceProbe::OnUpdate() {
    if (!Input::PointerPressed()) return;
    const Vector2 p = Input::PointerPosition();
    Console::Info("TraceProbe: pressed at " + std::to_string(std::lround(p.x)) + "," +
                  std::to_string(std::lround(p.y)));
    // Every tap of the frame counts; a count at the top of the range stays there.
    const int64_t total = int64_t(Store::GetInt(pressKey, 0)) + Input::PointerPressCount();
    // The sum is made in 64 bits because 2147483647 plus 2 would overflow an int; min brings
    // 2147483649 back to 2147483647 before the cast.
    Store::SetInt(pressKey, int32_t(std::min<int64_t>(total, INT32_MAX)));
}

}  // namespace platform::testing
