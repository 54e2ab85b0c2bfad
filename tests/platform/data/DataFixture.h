#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "DataTestTypes.h"
#include "platform/data/AssetCache.h"
#include "platform/runtime/SceneManager.h"
#include "platform/testing/World.h"

namespace datatest {

/// The fixtures in tests/data, from the source tree.
inline std::string DataDir() {
    const char* source = std::getenv("CREW_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/data";
}

/// A world whose asset root is tests/data.
class DataTest : public ::testing::Test {
protected:
    DataTest() {
        Recorder::Log().clear();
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
