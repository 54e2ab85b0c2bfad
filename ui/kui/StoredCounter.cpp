/*
 * Two clamps for stored counters: one lifts a value read from the store to its minimum, the other
 * adds without overflowing int.
 */
#include "ui/kui/StoredCounter.h"

#include <algorithm>
#include <climits>

#include "platform/log/Console.h"
#include "platform/storage/Store.h"
#include "ui/kui/KUIText.h"

namespace KUI::detail {

int ReadAtLeast(const char* key, int fallback, int least, const std::string& who) {
    const int stored = platform::Store::GetInt(key, fallback);
    if (stored >= least) return stored;
    platform::Console::Warning(Cat(who, ": stored \"", key, "\" is ", stored,
                                   ", below its least value ", least, "; read as ", least));
    // Only the returned value is raised; the store keeps the low one, so the next read warns
    // again.
    return least;
}

int AddWithin(int value, long long delta, int least, const char* key, const std::string& who) {
    // Summed in 64 bits: INT_MAX plus 1 would overflow an int, but here it is 2147483648 and gets
    // clamped.
    const long long sum = static_cast<long long>(value) + delta;
    if (sum > INT_MAX) {
        platform::Console::Warning(
            Cat(who, ": \"", key, "\" stops at its largest value ", INT_MAX));
        return INT_MAX;
    }
    return static_cast<int>(std::max<long long>(sum, least));
}

}  // namespace KUI::detail
