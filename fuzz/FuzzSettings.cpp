// A settings asset, loaded on its own through the asset cache.
#include "FuzzSupport.h"

#include "platform/core/Asset.h"
#include "platform/data/AssetCache.h"
#include "platform/testing/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& root = fuzz::ScratchRoot();
    fuzz::WriteFile(root, "settings/Fuzz.json", fuzz::Text(data, size));
    platform::testing::World world;
    auto& cache = world.GetEngine().System<platform::AssetCache>();
    // The root must be set before Load, so that the name resolves to the file just written.
    cache.Root(root);
    platform::DataResult<platform::Asset*> loaded = cache.Load("settings/Fuzz");
    // Rejecting the input is a normal outcome; only an error message that breaks the line format
    // aborts here.
    if (!loaded) fuzz::CheckErrorLines(loaded.Error().Message());
    return 0;
}
