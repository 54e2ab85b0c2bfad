/*
 * Creates a uniquely named folder, writes and reads whole files in binary mode so no bytes are
 * translated, and deletes the tree in the destructor, where an error_code keeps remove_all from
 * throwing.
 */
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform::testing {

TempFolder::TempFolder() : TempFolder(::testing::TempDir()) {}

TempFolder::TempFolder(std::string base) {
    if (base.empty() || base.back() != '/') base += '/';
    std::string pattern = base + "crew-XXXXXX";
    // mkdtemp replaces the six X characters in place, so pattern holds the real name once it
    // returns.
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempFolder::Write(const std::string& name, const std::string& text) const {
    const std::string path = File(name);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string TempFolder::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace platform::testing
