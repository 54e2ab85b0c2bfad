#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Integer values by key, ordered so the file is written the same way every time.
using StoreValues = std::map<std::string, int, std::less<>>;

/// The store's file: one JSON object whose members are 32-bit integers,
/// e.g. {"coins":120,"level_progress":3}.
class StoreFormat {
public:
    /// Longest key in bytes; keys are any UTF-8 string up to this length.
    static constexpr size_t kMaxKeyBytes = 256;
    /// Largest store file in bytes.
    static constexpr size_t kMaxFileBytes = 1u << 20;

    /// Reads a whole file's text into `out`. False with `problem` (what is wrong and where)
    /// on malformed JSON, a top level that is not an object, a key given twice, or (without
    /// `dropped`) non-integer or out-of-range values or keys that break the key rules; `out`
    /// is then empty. With `dropped`, such members are skipped instead, each noted there, and
    /// the others are read.
    static bool Parse(std::string_view text, StoreValues& out, std::string& problem,
                      std::vector<std::string>* dropped = nullptr);
    /// The file text for `values`, ending in a newline.
    static std::string Serialize(const StoreValues& values);
    /// Whether `key` may be stored; otherwise `problem` says why.
    static bool CheckKey(std::string_view key, std::string& problem);
    /// `key` quoted and escaped for messages, cut after 40 bytes.
    static std::string Quote(std::string_view key);
};

}  // namespace platform
