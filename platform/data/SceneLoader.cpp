/*
 * Turns a scene name into a file, reads that file into a detached scene and hands it to the
 * runtime's installer. Source drives the sequence: it opens an asset batch, calls Read, which uses
 * Locate, and commits and installs only on success. Inside Read, failures travel as exceptions and
 * leave as a DataError value.
 */
#include "platform/data/SceneLoader.h"

#include <filesystem>

#include "platform/data/AssetPath.h"
#include "platform/data/HierarchyReader.h"
#include "platform/data/JsonFile.h"
#include "platform/data/LoadContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/SceneManager.h"

namespace platform {

bool SceneLoader::Locate(const AssetCache& cache, std::string_view nameOrPath, std::string& file,
                         std::string& display, std::string& error) {
    // A path to a .json file is used as given, without normalizing or placing it under the asset
    // root.
    if (nameOrPath.ends_with(".json")) {
        file = display = std::string(nameOrPath);
        return true;
    }
    std::string why;
    // "scenes/Level1" names the same scene as "Level1".
    std::string path = "scenes/";
    // Drops the 7 characters of "scenes/" if present, so both spellings end as "scenes/Level1".
    path += nameOrPath.starts_with("scenes/") ? nameOrPath.substr(7) : nameOrPath;
    const std::string normalized = AssetPath::Normalize(path, why);
    // The empty name is tested separately because the prefix has already made `path` non-empty;
    // `why` may then be empty too, hence the default message.
    if (normalized.empty() || nameOrPath.empty()) {
        error = "scene '" + std::string(nameOrPath) +
                "': " + (why.empty() ? std::string("a scene name may not be empty") : why);
        return false;
    }
    file = cache.FilePath(normalized);
    display = AssetPath::DisplayName(normalized);
    return true;
}

DataResult<DetachedScene> SceneLoader::Read(AssetCache& cache, AssetCache::Batch&,
                                            std::string_view nameOrPath) {
    std::string file, display, error;
    if (!Locate(cache, nameOrPath, file, display, error)) {
        return DataError{std::string(nameOrPath), "", error};
    }
    // Charged before reading, so a file that is refused here is not parsed.
    if (auto wrong = cache.ChargeFile(file)) return DataError{display, "", *wrong};
    DataResult<Json> doc = JsonFile::Read(file, display);
    if (!doc) return doc.Error();
    try {
        LoadContext ctx(cache, display);
        const Json& root = doc.Value();
        ctx.RequireObject(root, "", "a scene {\"name\", \"objects\"}");
        ctx.CheckKeys(root, "", {"name", "objects"});
        DetachedScene scene;
        scene.path = file;
        // The file's stem is the default, "Level1" for Level1.json; a "name" in the file overrides
        // it.
        scene.name = std::filesystem::path(file).stem().string();
        if (const std::string* name = ctx.OptionalString(root, "name", "")) scene.name = *name;
        HierarchyReader reader(ctx);
        if (auto it = root.find("objects"); it != root.end()) {
            if (!it->is_array()) {
                ctx.Fail("/objects",
                         "expected an array of object entries, got " + DescribeJson(*it));
            }
            for (size_t i = 0; i < it->size(); ++i) {
                // Each entry recovers separately, so one bad object does not hide errors in the
                // next. The scene is still refused, as Finish throws whatever was noted.
                ctx.Recover([&] {
                    scene.roots.push_back(reader.ReadObject((*it)[i], JsonChild("/objects", i)));
                });
            }
        }
        // Fields are read after the loop over all entries, and the checks follow because they look
        // at finished fields.
        reader.ReadFields();
        std::vector<SceneObject*> roots;
        for (const auto& r : scene.roots)
            roots.push_back(r.get());
        reader.Check(roots);
        ctx.Finish();
        return scene;
    } catch (const DataFailure& failure) {
        return failure.error;
    } catch (const std::exception& e) {
        return DataError{display, "", std::string("could not be read: ") + e.what()};
    }
}

bool SceneLoader::Source(std::string_view nameOrPath, const SceneInstaller& install,
                         std::string& error) {
    AssetCache& cache = Engine::Current().System<AssetCache>();
    // The lambda ends the batch before install runs. A failed read leaves it uncommitted.
    DataResult<DetachedScene> scene = [&]() -> DataResult<DetachedScene> {
        AssetCache::Batch batch(cache);
        DataResult<DetachedScene> r = Read(cache, batch, nameOrPath);
        if (r) batch.Commit();
        return r;
    }();
    if (!scene) {
        error = scene.Error().Message();
        return false;
    }
    install(scene.Value());
    return true;
}

}  // namespace platform

namespace {
// The runtime layer sits above this one, so the data layer plugs its loader in.
[[maybe_unused]] const bool kSceneSourceRegistered =
    (platform::SceneManager::DefaultSource(&platform::SceneLoader::Source), true);
}  // namespace
