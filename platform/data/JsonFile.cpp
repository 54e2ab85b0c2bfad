#include "platform/data/JsonFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/data/DataLimits.h"

namespace platform {
namespace {

// Thrown from the parser callback to stop at once: returning false would only discard the
// value while the parser keeps walking (and stacking) the rest of a deep document.
struct LimitExceeded {
    std::string what;
};

std::string TrimLibraryPrefix(std::string message) {
    // "[json.exception.parse_error.101] parse error at line 1, ..." -> "parse error at line 1, ..."
    if (!message.empty() && message.front() == '[') {
        const size_t end = message.find("] ");
        if (end != std::string::npos) message.erase(0, end + 2);
    }
    constexpr size_t kMaxLength = 300;
    if (message.size() > kMaxLength) message = message.substr(0, kMaxLength) + "...";
    return message;
}

}  // namespace

DataResult<Json> JsonFile::Parse(std::string_view text, const std::string& displayName) {
    using data_limits::kMaxDepth;
    using data_limits::kMaxElements;
    if (text.size() > data_limits::kMaxFileBytes) {
        return DataError{displayName, "", "file is larger than the limit of 16 MiB"};
    }
    // counts[d]: elements seen so far in the open container at depth d.
    std::vector<size_t> counts(1, 0);
    auto limits = [&counts](int depth, Json::parse_event_t event, Json&) {
        const auto d = static_cast<size_t>(depth);
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                if (depth >= kMaxDepth) {
                    throw LimitExceeded{"nesting is deeper than the limit of " +
                                        std::to_string(kMaxDepth) + " levels"};
                }
                if (d > 0 && ++counts[d] > kMaxElements) break;
                counts.resize(d + 2);
                counts[d + 1] = 0;
                return true;
            case Json::parse_event_t::value:
                if (d > 0 && d < counts.size() && ++counts[d] > kMaxElements) break;
                return true;
            default:
                return true;
        }
        throw LimitExceeded{"an array or object has more than the limit of " +
                            std::to_string(kMaxElements) + " elements"};
    };
    try {
        return Json::parse(text.begin(), text.end(), limits);
    } catch (const LimitExceeded& e) {
        return DataError{displayName, "", e.what};
    } catch (const Json::exception& e) {
        return DataError{displayName, "", "not valid JSON: " + TrimLibraryPrefix(e.what())};
    }
}

DataResult<Json> JsonFile::Read(const std::string& filePath, const std::string& displayName) {
    std::error_code ec;
    const std::filesystem::path path(filePath);
    if (!std::filesystem::exists(path, ec)) return DataError{displayName, "", "file not found"};
    if (!std::filesystem::is_regular_file(path, ec)) {
        return DataError{displayName, "", "not a regular file"};
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return DataError{displayName, "", "cannot read the file size: " + ec.message()};
    if (size > data_limits::kMaxFileBytes) {
        return DataError{displayName, "", "file is larger than the limit of 16 MiB"};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return DataError{displayName, "", "cannot open the file"};
    // Read at most one byte past the limit, in case the file grew since it was measured.
    std::string text(static_cast<size_t>(size) + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) return DataError{displayName, "", "cannot read the file"};
    return Parse(text, displayName);
}

}  // namespace platform
