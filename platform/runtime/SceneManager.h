#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/CallbackList.h"
#include "platform/core/Scene.h"
#include "platform/runtime/EngineSystem.h"
#include "platform/runtime/SceneSource.h"

namespace platform {

class SceneObject;

/// Loads scenes by name in replace mode: the new scene replaces every loaded scene except
/// the one of objects kept across loads. Scenes are found by name under
/// <asset root>/scenes/<name>.json, or by a path to a .json file.
///
/// An asynchronous load is done at the start of a later frame (before that frame's pending
/// starts): the scene is built detached, the old scenes are unloaded (their objects get
/// OnDisable and OnDestroy), then the new objects are put in place (every root is in the
/// scene before the first creation hook runs), then the completion callbacks fire. Loads
/// are done one per frame, in request order. A load that fails logs one error, fires no
/// callback and leaves the loaded scenes as they were.
class SceneManager final : public EngineSystem {
public:
    static constexpr SystemPhase kPhase = SystemPhase::Scenes;
    using LoadedCallback = std::function<void(Scene& scene)>;

    SceneManager();
    /// Requests not yet done are dropped.
    ~SceneManager() override;

    /// The scene manager of the running engine.
    static SceneManager& Get();
    /// The source every scene manager uses unless given its own (set by the data layer).
    static void DefaultSource(SceneSource source);
    /// This manager's own source (tests); an empty one restores the default.
    void Source(SceneSource source) { source_ = std::move(source); }

    /// Requests a replace-mode load, done at the start of a later frame; `onLoaded` runs
    /// after `sceneLoaded`, once the new scene is in place. Returns the request number.
    int LoadSceneAsync(std::string nameOrPath, LoadedCallback onLoaded = {});
    /// Replaces the loaded scenes now (start-up, tools, tests); null on failure, with the
    /// error in LastError(). Refused while a replace is under way.
    Scene* LoadScene(std::string_view nameOrPath);
    /// The name or path the last completed load was asked for (what a reload loads again);
    /// empty before the first.
    const std::string& LoadedFrom() const { return loadedFrom_; }
    /// The message of the last failed load; empty when none failed.
    const std::string& LastError() const { return lastError_; }
    /// Loads that failed since this manager was made (a run that lost a level to bad data
    /// must not end as a success).
    size_t FailedLoadCount() const { return failedLoads_; }
    /// Requests an unload of the active scene at the start of a later frame, queued with
    /// the loads; `onUnloaded` runs after its objects were destroyed.
    void UnloadActiveSceneAsync(std::function<void()> onUnloaded = {});
    /// Requests not yet done.
    size_t PendingCount() const { return queue_.size(); }

    /// The scene new objects go to.
    Scene& ActiveScene() const;
    /// The root objects of the active scene, in order.
    void RootObjects(std::vector<SceneObject*>& out) const;
    /// The scene of objects kept across loads (created on first use).
    Scene& PersistentScene() const;

    /// Fires after a load completed: the new scene is in place and its objects' creation
    /// hooks have run.
    CallbackList<Scene&> sceneLoaded;

    /// Does the oldest request made in an earlier frame, if any.
    void BeginFrame() override;

private:
    struct Request {
        bool unload = false;
        std::string name;
        LoadedCallback onLoaded;
        std::function<void()> onUnloaded;
        uint64_t frame = 0;
    };

    Scene* Replace(const std::string& nameOrPath);
    Scene& Install(DetachedScene& scene);
    void Unload(const Request& request);

    SceneSource source_;
    std::deque<Request> queue_;
    std::string lastError_;
    size_t failedLoads_ = 0;
    std::string loadedFrom_;
    int nextRequest_ = 1;
    bool replacing_ = false;
};

}  // namespace platform
