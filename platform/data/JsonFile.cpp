/*
 * Turns a file or a text into a JSON document or a DataError, doing the cheap checks before the
 * costly work. Read measures and loads the file, then passes its text to Parse, which tests size
 * and shape before the real parser runs and finally refuses repeated keys.
 */
#include "platform/data/JsonFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/data/DataLimits.h"
#include "platform/data/JsonShape.h"

namespace platform {
namespace {

std::string TrimLibraryPrefix(std::string message) {
    // "[json.exception.parse_error.101] parse error at line 1, ..." -> "parse error at line 1, ..."
    if (!message.empty() && message.front() == '[') {
        const size_t end = message.find("] ");
        if (end != std::string::npos) message.erase(0, end + 2);
    }
    constexpr size_t kMaxLength = 300;
    // A parse error quotes the last token read, which may be a very long string.
    if (message.size() > kMaxLength) message = message.substr(0, kMaxLength) + "...";
    return message;
}

}  // namespace

DataResult<Json> JsonFile::Parse(std::string_view text, const std::string& displayName) {
    using data_limits::kMaxDepth;
    using data_limits::kMaxElements;
    // Also catches a file that grew while Read was loading it, through the one extra byte taken
    // there.
    if (text.size() > data_limits::kMaxFileBytes) {
        return DataError{displayName, "", "file is larger than the limit of 16 MiB"};
    }
    if (auto wrong = CheckJsonShape(text, kMaxDepth, kMaxElements)) {
        return DataError{displayName, "", *wrong};
    }
    try {
        std::optional<DuplicateKey> duplicate;
        Json doc = ParseJsonOnce(text, duplicate);
        // The parser itself accepts repeated keys, so the finished document is dropped here.
        if (duplicate) {
            return DataError{displayName, duplicate->pointer,
                             "the key '" + duplicate->key + "' is given twice in one object"};
        }
        return doc;
    } catch (const Json::exception& e) {
        return DataError{displayName, "", "not valid JSON: " + TrimLibraryPrefix(e.what())};
    }
}

DataResult<Json> JsonFile::Read(const std::string& filePath, const std::string& displayName) {
    std::error_code ec;
    const std::filesystem::path path(filePath);
    // For a file that is simply missing, exists leaves ec clear.
    if (!std::filesystem::exists(path, ec)) {
        // A loop of links, say, is there but cannot be reached.
        if (ec) return DataError{displayName, "", "cannot reach the file: " + ec.message()};
        return DataError{displayName, "", "file not found"};
    }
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
    // A 100-byte file gets a 101-byte buffer and is cut back to the 100 bytes read. Reaching the
    // end sets the fail bit but not the bad bit, so only bad() means a real error.
    text.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) return DataError{displayName, "", "cannot read the file"};
    return Parse(text, displayName);
}

}  // namespace platform
