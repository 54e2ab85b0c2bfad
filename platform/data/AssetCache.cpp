/*
 * Reads assets into a staging list and moves them to the loaded list only when the outermost batch
 * commits, so a load that fails halfway adds no entries. Load opens a batch, lets the reader fetch
 * the file and checks the type before committing; a failure becomes one logged error. Nested
 * batches share the staging list, the budget and a failure flag, and a depth counter tells which
 * of them decides. Lookups go by normalized path through a linear scan.
 */
#include "platform/data/AssetCache.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "platform/data/AssetPath.h"
#include "platform/data/AssetReader.h"
#include "platform/data/DataLimits.h"
#include "platform/data/LoadContext.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/log/Console.h"

namespace platform {
namespace {

void RunOnLoaded(Asset& asset) {
    // Asset code runs here; its exceptions stay on this side.
    try {
        asset.OnLoaded();
    } catch (const std::exception& e) {
        Console::Error("OnLoaded of " + asset.Type().name + " '" + asset.AssetPath() +
                       "' threw: " + e.what());
    } catch (...) {
        Console::Error("OnLoaded of " + asset.Type().name + " '" + asset.AssetPath() +
                       "' threw an unknown exception");
    }
}

// An invalid path becomes an empty key, which matches nothing because no asset is stored under
// one.
std::string Quiet(std::string_view path) {
    std::string why;
    return AssetPath::Normalize(path, why);
}

}  // namespace

AssetCache::AssetCache() = default;

AssetCache::~AssetCache() {
    UnloadAll();
}

std::string AssetCache::FilePath(std::string_view normalizedPath) const {
    std::string file = root_;
    if (!file.empty() && file.back() != '/') file += '/';
    file += normalizedPath;
    file += ".json";
    return file;
}

DataResult<Asset*> AssetCache::Load(std::string_view path) {
    return Load(path, Asset::StaticType());
}

DataResult<Asset*> AssetCache::Load(std::string_view path, const TypeInfo& type) {
    std::string why;
    const std::string normalized = AssetPath::Normalize(path, why);
    DataError error;
    if (normalized.empty()) {
        error = DataError{std::string(path), "", why};
    } else {
        const std::string display = AssetPath::DisplayName(normalized);
        // Opened outside the try, so a wrong type as well as an exception leaves this block
        // without Commit. The batch has then ended before the error is logged.
        Batch batch(*this);
        try {
            Asset* asset = AssetReader::Load(*this, normalized);
            if (!asset) {
                error = DataError{display, "", "file not found under the asset root"};
            } else if (!asset->Type().IsA(type)) {
                error = DataError{display, "",
                                  "holds a " + asset->Type().name + ", expected a " + type.name};
            } else {
                batch.Commit();
                return asset;
            }
        } catch (const DataFailure& failure) {
            error = failure.error;
        } catch (const std::exception& e) {
            // Not a fault of the data (out of memory, a broken file system): still one error.
            error = DataError{display, "", std::string("could not be read: ") + e.what()};
        }
    }
    Console::Error(error.Message());
    return error;
}

DataResult<ObjectTemplate*> AssetCache::LoadTemplate(std::string_view path) {
    DataResult<Asset*> r = Load(path, ObjectTemplate::StaticType());
    if (!r) return r.Error();
    return static_cast<ObjectTemplate*>(r.Value());
}

Asset* AssetCache::Find(std::string_view path) const {
    const std::string key = Quiet(path);
    for (const Entry& e : assets_) {
        if (e.path == key) return e.asset.get();
    }
    return nullptr;
}

Asset* AssetCache::FindStaged(std::string_view path) const {
    for (const Entry& e : staged_) {
        if (e.path == path) return e.asset.get();
    }
    return nullptr;
}

bool AssetCache::Add(std::string_view path, std::unique_ptr<Asset> asset) {
    const std::string key = Quiet(path);
    // A path staged by the load under way counts as taken too; otherwise its commit would add a
    // second entry under the same key.
    if (key.empty() || !asset || Find(key) || FindStaged(key)) return false;
    asset->AssetPath(key);
    Asset& ref = *asset;
    assets_.push_back({key, std::move(asset)});
    // Runs once the entry is in the list, so OnLoaded can find its own asset by path. The
    // reference survives if that code adds more assets: a growing vector moves the owning
    // pointers, not the assets.
    RunOnLoaded(ref);
    return true;
}

DataResult<Asset*> AssetCache::Reload(std::string_view path) {
    const std::string key = Quiet(path);
    auto it =
        std::find_if(assets_.begin(), assets_.end(), [&](const Entry& e) { return e.path == key; });
    // Refused inside a batch: the nested load would only stage the new asset, and a later failure
    // of the outer one would destroy it after the old asset was gone.
    if (it == assets_.end() || batchDepth_ != 0) {
        DataError error{key.empty() ? std::string(path) : AssetPath::DisplayName(key), "",
                        it == assets_.end() ? "is not loaded, so it cannot be read again"
                                            : "cannot be read again while a load is under way"};
        Console::Error(error.Message());
        return error;
    }
    const size_t at = size_t(it - assets_.begin());
    // Taken out of the list first, or Load would return the old asset without reading the file.
    // The index puts it back on failure: the entry at 1 of three returns between the other two.
    Entry old = std::move(*it);
    assets_.erase(it);
    DataResult<Asset*> fresh = Load(key, old.asset->Type());
    if (!fresh) {
        assets_.insert(assets_.begin() + std::ptrdiff_t(at), std::move(old));
        return fresh;
    }
    if (&fresh.Value()->Type() != &old.asset->Type()) {
        // A derived type would pass the typed load, but handles cast to the old type.
        std::string why = "now holds a ";
        why.append(fresh.Value()->Type().name).append(", not the ");
        why.append(old.asset->Type().name).append(" it held when first read");
        Unload(key);
        assets_.insert(assets_.begin() + std::ptrdiff_t(at), std::move(old));
        DataError error{AssetPath::DisplayName(key), "", std::move(why)};
        Console::Error(error.Message());
        return error;
    }
    // Has to happen here, as the old asset is destroyed when this function returns.
    fresh.Value()->TakeHandlesOf(*old.asset);
    return fresh;
}

bool AssetCache::Unload(std::string_view path) {
    const std::string key = Quiet(path);
    auto it =
        std::find_if(assets_.begin(), assets_.end(), [&](const Entry& e) { return e.path == key; });
    if (it == assets_.end()) return false;
    // Destroyed on return, after the entry is erased, so code run by its destructor no longer
    // finds it here.
    std::unique_ptr<Asset> doomed = std::move(it->asset);
    assets_.erase(it);
    return true;
}

void AssetCache::UnloadAll() {
    // Newest first: later assets were read because of earlier ones.
    while (!assets_.empty()) {
        std::unique_ptr<Asset> doomed = std::move(assets_.back().asset);
        assets_.pop_back();
    }
}

bool AssetCache::ResolveLayer(std::string_view name, int32_t& layer) const {
    // A cache with its own resolver does not ask the default one, even for a name its own does not
    // know; "Default" still falls back to 0.
    if (layerResolver_ && layerResolver_(name, layer)) return true;
    if (!layerResolver_ && defaultLayerResolver_ && defaultLayerResolver_(name, layer)) return true;
    if (name == "Default") {
        layer = 0;
        return true;
    }
    return false;
}

void AssetCache::CommitStaged() {
    std::vector<Entry> fresh = std::move(staged_);
    staged_.clear();
    std::vector<Asset*> loaded;
    for (Entry& e : fresh) {
        loaded.push_back(e.asset.get());
        assets_.push_back(std::move(e));
    }
    // A second pass, so each OnLoaded can already find the other assets of the batch. The depth is
    // 0 by now, so a Load made from there opens a new outermost batch with its own budget.
    for (Asset* a : loaded)
        RunOnLoaded(*a);
}

void AssetCache::DiscardStaged() {
    while (!staged_.empty()) {
        std::unique_ptr<Asset> doomed = std::move(staged_.back().asset);
        staged_.pop_back();
    }
}

AssetCache::Batch::Batch(AssetCache& cache) : cache_(cache) {
    if (cache_.batchDepth_++ == 0) cache_.budget_ = {};
}

std::optional<std::string> AssetCache::ChargeFile(const std::string& file) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return std::nullopt;  // the reader says what is wrong with it
    budget_.bytes += size;
    // The total includes this file: with a limit of 64 MiB, 40 MiB and then 24 MiB pass, and one
    // more byte is refused.
    if (budget_.bytes <= data_limits::kMaxBytesPerLoad) return std::nullopt;
    return "the files of this load are larger than the limit of " +
           std::to_string(data_limits::kMaxBytesPerLoad / (1024u * 1024u)) + " MiB in all";
}

AssetCache::Batch::~Batch() {
    if (done_) return;
    if (--cache_.batchDepth_ == 0) {
        cache_.DiscardStaged();
        cache_.failed_ = false;
    } else {
        // An inner part failed: whatever the outer load does next, it cannot keep this.
        cache_.failed_ = true;
    }
}

void AssetCache::Batch::Commit() {
    if (done_) return;
    done_ = true;
    if (--cache_.batchDepth_ != 0) return;
    // A nested batch that ended without Commit overrules this one, even when its error was
    // handled.
    if (cache_.failed_) {
        cache_.DiscardStaged();
        cache_.failed_ = false;
        return;
    }
    cache_.CommitStaged();
}

}  // namespace platform
