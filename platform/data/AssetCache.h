#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/data/DataError.h"
#include "platform/runtime/EngineSystem.h"

namespace platform {

class ObjectTemplate;

/// The assets of a run: every settings asset and object template is read once, on first
/// use, and shared by every scene and asset that refers to it, so state kept in an asset
/// lasts while scenes are replaced. Assets live until unloaded or until the engine stops
/// (after its scenes are destroyed). Reach it with `Engine::System<AssetCache>()` or the
/// `Assets` façade.
///
/// A load is all or nothing: when a file, or anything it needs, is bad, one error is
/// logged and returned and none of the assets read for it are kept.
class AssetCache final : public EngineSystem {
public:
    static constexpr SystemPhase kPhase = SystemPhase::Scenes;
    /// Resolves a layer name used in data; false when the name is unknown.
    using LayerResolver = std::function<bool(std::string_view name, int32_t& layer)>;

    AssetCache();
    /// Destroys every asset (after the engine destroyed its scenes).
    ~AssetCache() override;

    /// Sets the folder asset paths are relative to; "assets" (in the working directory) by
    /// default. Assets already loaded stay.
    void Root(std::string directory) { root_ = std::move(directory); }
    /// The folder asset paths are relative to.
    const std::string& Root() const { return root_; }
    /// The file behind an asset path: <root>/<path>.json.
    std::string FilePath(std::string_view normalizedPath) const;

    /// The asset at `path` ("settings/KUISettings"), read with what it refers to on first
    /// use. `OnLoaded` of every newly read asset has run when this returns.
    DataResult<Asset*> Load(std::string_view path);
    /// As Load, and the asset must be a `type` (or derived).
    DataResult<Asset*> Load(std::string_view path, const TypeInfo& type);
    /// The template at `path` ("resources/KUI/Coins/Coins").
    DataResult<ObjectTemplate*> LoadTemplate(std::string_view path);
    /// Typed load; null (error logged) on failure.
    template <class T>
    T* Get(std::string_view path) {
        DataResult<Asset*> r = Load(path, T::StaticType());
        return r ? static_cast<T*>(r.Value()) : nullptr;
    }

    /// The loaded asset at `path`, or null; never reads a file.
    Asset* Find(std::string_view path) const;
    /// Makes an asset built in code available under `path`; false when the path is taken
    /// or invalid. Its `OnLoaded` runs now.
    bool Add(std::string_view path, std::unique_ptr<Asset> asset);
    /// Reads a loaded asset again from its file, all or nothing. The new one must be of the
    /// same type; it takes over every handle to the old one, which is destroyed. On an
    /// error (logged and returned) the old one stays as it was.
    DataResult<Asset*> Reload(std::string_view path);
    /// Destroys one asset (handles to it become none); false when it is not loaded.
    bool Unload(std::string_view path);
    /// Destroys every asset.
    void UnloadAll();
    /// Number of loaded assets.
    size_t Count() const { return assets_.size(); }
    /// Every loaded asset that is a T, in load order.
    template <class T>
    void FindAll(std::vector<T*>& out) const {
        for (const Entry& e : assets_) {
            if (auto* t = dynamic_cast<T*>(e.asset.get())) out.push_back(t);
        }
    }

    /// Sets how data files' layer names map to layer numbers (the physics layer table).
    /// Without one, only numbers and "Default" (0) are accepted.
    void SetLayerResolver(LayerResolver resolver) { layerResolver_ = std::move(resolver); }
    /// The project-wide layer table used when a cache has no resolver of its own; the
    /// physics layer registers its table here when the program starts.
    static void SetDefaultLayerResolver(bool (*resolver)(std::string_view name, int32_t& layer)) {
        defaultLayerResolver_ = resolver;
    }
    /// The layer number for `name`; false when unknown.
    bool ResolveLayer(std::string_view name, int32_t& layer) const;

    /// Groups every asset read until it ends into one all-or-nothing load. Batches nest;
    /// the outermost decides: Commit keeps the assets (and runs their OnLoaded), ending
    /// without Commit destroys them.
    class Batch {
    public:
        /// Opens (or joins) the load under way.
        explicit Batch(AssetCache& cache);
        /// Without Commit: the outermost batch destroys what was read.
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        /// Keeps what was read; the outermost batch runs OnLoaded of each, in read order.
        void Commit();

    private:
        AssetCache& cache_;
        bool done_ = false;
    };

    /// Loader internals: what the load under way (the outermost batch) has read and made.
    struct LoadBudget {
        size_t objects = 0;
        std::uintmax_t bytes = 0;
    };
    LoadBudget& Budget() { return budget_; }
    /// Charges `file`'s size to the load under way; the error when the load's files together
    /// pass data_limits::kMaxBytesPerLoad.
    std::optional<std::string> ChargeFile(const std::string& file);

private:
    friend class AssetReader;

    struct Entry {
        std::string path;
        std::unique_ptr<Asset> asset;
    };

    Asset* FindStaged(std::string_view path) const;
    void CommitStaged();
    void DiscardStaged();

    std::string root_ = "assets";
    std::vector<Entry> assets_;         // committed, in load order
    std::vector<Entry> staged_;         // read by the batch under way
    std::vector<std::string> reading_;  // files being read, outermost first
    int batchDepth_ = 0;
    LoadBudget budget_;
    bool failed_ = false;  // an inner batch ended without committing
    LayerResolver layerResolver_;
    static inline bool (*defaultLayerResolver_)(std::string_view, int32_t&) = nullptr;
};

}  // namespace platform
