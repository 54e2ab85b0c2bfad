#pragma once

#include <string>

namespace KUI::detail {

/// The integer stored under `key` (`fallback` when absent), raised to `least` when the store
/// holds less: a damaged or hand-edited store never shows a balance or label below its rule.
/// Warns once per raise, naming `who` and the key.
int ReadAtLeast(const char* key, int fallback, int least, const std::string& who);

/// `value + delta`, kept within `least`..INT_MAX so a counter never wraps; warns once, naming
/// `who` and the key, when it stops at the top.
int AddWithin(int value, long long delta, int least, const char* key, const std::string& who);

}  // namespace KUI::detail
