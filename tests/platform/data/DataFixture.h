#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "DataTestTypes.h"
#include "platform/data/AssetCache.h"
#include "platform/runtime/SceneManager.h"
#include "platform/testing/World.h"
#include "support/SourceDir.h"

namespace datatest {

/// The fixtures in tests/data, from the source tree.
inline std::string DataDir() {
    return crewtest::SourceDir() + "/tests/data";
}

/// A copy of tests/data in a temporary folder, with extra files written into it; removed
/// when it goes.
class ScratchRoot {
public:
    explicit ScratchRoot(const std::string& tag)
        : path_(std::filesystem::temp_directory_path() /
                ("crew-data-" + std::to_string(::getpid()) + "-" + tag)) {
        std::filesystem::remove_all(path_);
        std::filesystem::copy(DataDir(), path_, std::filesystem::copy_options::recursive);
    }
    ~ScratchRoot() { std::filesystem::remove_all(path_); }
    ScratchRoot(const ScratchRoot&) = delete;
    ScratchRoot& operator=(const ScratchRoot&) = delete;

    void Write(const std::string& file, const std::string& text) const {
        std::filesystem::create_directories((path_ / file).parent_path());
        std::ofstream(path_ / file, std::ios::binary) << text;
    }
    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

/// A world whose asset root is tests/data.
class DataTest : public ::testing::Test {
protected:
    DataTest() {
        Recorder::Log().clear();
        Recorder::RootsAtCreate().clear();
        Cache().Root(DataDir());
    }

    AssetCache& Cache() { return world.GetEngine().System<AssetCache>(); }
    SceneManager& Scenes() { return SceneManager::Get(); }

    /// The first root of the active scene called `name`.
    SceneObject* Root(const std::string& name) {
        std::vector<SceneObject*> roots;
        Scenes().RootObjects(roots);
        for (SceneObject* r : roots) {
            if (r->Name() == name) return r;
        }
        return nullptr;
    }

    platform::testing::World world;
};

}  // namespace datatest
