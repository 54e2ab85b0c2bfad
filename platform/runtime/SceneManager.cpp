/*
 * Swaps the loaded scenes for a newly built one, either at once or from a queue served at the
 * start of later frames. Both ways go through Replace, which picks a scene source and hands it
 * Install as a callback, so old scenes are unloaded only once the source has a scene to give. A
 * flag set around that call refuses a nested load from hooks that run inside it. Unload requests
 * share the queue and so keep their order with the loads.
 */
#include "platform/runtime/SceneManager.h"

#include <exception>

#include "platform/core/Clone.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Console.h"
#include "platform/log/Trace.h"
#include "platform/runtime/Engine.h"

namespace platform {
namespace {

// A function-local static is built on first use, so the source can be set even during another
// file's static initialisation.
SceneSource& DefaultSourceSlot() {
    static SceneSource source;
    return source;
}

// Completion callbacks are game code; their exceptions stop at the engine's edge.
template <class Fn>
void Guarded(const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Console::Error(std::string("SceneManager: ") + what + " threw: " + e.what());
    } catch (...) {
        Console::Error(std::string("SceneManager: ") + what + " threw an unknown exception");
    }
}

// Searches by handle, not pointer, since the scene may already be destroyed and its address must
// not be read.
bool StillLoaded(const Engine& engine, int handle) {
    for (size_t i = 0; i < engine.SceneCount(); ++i) {
        if (engine.SceneAt(i).Handle() == handle) return true;
    }
    return false;
}

}  // namespace

SceneManager::SceneManager() = default;
SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Get() {
    return Engine::Current().System<SceneManager>();
}

void SceneManager::DefaultSource(SceneSource source) {
    DefaultSourceSlot() = std::move(source);
}

int SceneManager::LoadSceneAsync(std::string nameOrPath, LoadedCallback onLoaded) {
    Trace::Emit("scene", {{"name", nameOrPath}, {"phase", "requested"}});
    Request r;
    r.name = std::move(nameOrPath);
    r.onLoaded = std::move(onLoaded);
    r.frame = Engine::Current().FrameCount();
    queue_.push_back(std::move(r));
    // Numbers start at 1 and count loads only; an unload takes a place in the queue without using
    // one.
    return nextRequest_++;
}

void SceneManager::UnloadActiveSceneAsync(std::function<void()> onUnloaded) {
    Request r;
    r.unload = true;
    r.onUnloaded = std::move(onUnloaded);
    r.frame = Engine::Current().FrameCount();
    queue_.push_back(std::move(r));
}

Scene* SceneManager::LoadScene(std::string_view nameOrPath) {
    const std::string name(nameOrPath);
    Trace::Emit("scene", {{"name", name}, {"phase", "requested"}});
    Scene* scene = Replace(name);
    if (scene) Guarded("a sceneLoaded listener", [&] { sceneLoaded.Invoke(*scene); });
    return scene;
}

void SceneManager::BeginFrame() {
    if (queue_.empty()) return;
    Engine& engine = Engine::Current();
    // Only requests from earlier frames, and one per frame, so each completes in a frame
    // of its own.
    if (queue_.front().frame >= engine.FrameCount()) return;
    // Taken off the queue before it runs, so callbacks can queue more requests. Two requests made
    // in frame 10 are done in frames 11 and 12 at the earliest.
    Request request = std::move(queue_.front());
    queue_.pop_front();
    if (request.unload) {
        Unload(request);
        return;
    }
    Scene* scene = Replace(request.name);
    if (!scene) return;
    // Kept because a listener may load or unload scenes itself, after which the pointer could
    // dangle; onLoaded is then skipped.
    const int handle = scene->Handle();
    Guarded("a sceneLoaded listener", [&] { sceneLoaded.Invoke(*scene); });
    if (request.onLoaded && StillLoaded(engine, handle)) {
        Guarded("a load completion callback", [&] { request.onLoaded(*scene); });
    }
}

Scene* SceneManager::Replace(const std::string& nameOrPath) {
    if (replacing_) {
        lastError_ = "SceneManager: cannot load '" + nameOrPath +
                     "' while a scene is being replaced; use LoadSceneAsync";
        ++failedLoads_;
        Console::Error(lastError_);
        return nullptr;
    }
    const SceneSource& source = source_ ? source_ : DefaultSourceSlot();
    if (!source) {
        lastError_ = "SceneManager: no scene source to load '" + nameOrPath + "' from";
        ++failedLoads_;
        Console::Error(lastError_);
        return nullptr;
    }
    replacing_ = true;
    Scene* loaded = nullptr;
    std::string error;
    bool ok = false;
    try {
        ok = source(
            nameOrPath, [&](DetachedScene& scene) { loaded = &Install(scene); }, error);
    } catch (const std::exception& e) {
        error = std::string("SceneManager: loading '") + nameOrPath + "' threw: " + e.what();
    }
    replacing_ = false;
    // A source that returns true without having called install also counts as a failed load.
    if (!ok || !loaded) {
        lastError_ = error.empty() ? "SceneManager: '" + nameOrPath + "' was not loaded" : error;
        ++failedLoads_;
        Console::Error(lastError_);
        return nullptr;
    }
    lastError_.clear();
    loadedFrom_ = nameOrPath;
    Trace::Emit("scene", {{"name", nameOrPath}, {"phase", "loaded"}});
    return loaded;
}

Scene& SceneManager::Install(DetachedScene& detached) {
    Engine& engine = Engine::Current();
    Scene& fresh = engine.CreateScene(detached.name);
    fresh.Path(detached.path);

    std::vector<int> old;
    for (size_t i = 0; i < engine.SceneCount(); ++i) {
        Scene& s = engine.SceneAt(i);
        // HasPersistentScene is asked first because PersistentScene creates that scene on first
        // use.
        if (&s == &fresh || (engine.HasPersistentScene() && &s == &engine.PersistentScene())) {
            continue;
        }
        old.push_back(s.Handle());
    }
    // By handle: destruction hooks may unload scenes themselves.
    for (int handle : old) {
        // Searched afresh for each handle, because every unload shifts the indexes; a scene that a
        // hook already unloaded is simply not found.
        for (size_t i = 0; i < engine.SceneCount(); ++i) {
            if (engine.SceneAt(i).Handle() == handle) {
                engine.UnloadScene(engine.SceneAt(i));
                break;
            }
        }
    }
    engine.SetActiveScene(fresh);

    // Every root goes in inactive first, so the whole scene exists before any hook runs.
    std::vector<std::pair<Ref<SceneObject>, bool>> placed;
    placed.reserve(detached.roots.size());
    for (std::unique_ptr<SceneObject>& root : detached.roots) {
        // The root's own flag is remembered so that one built inactive stays inactive after the
        // loop below.
        const bool active = root->ActiveSelf();
        root->SetActive(false);
        placed.emplace_back(Ref<SceneObject>(&Cloner::Place(std::move(root), nullptr)), active);
    }
    detached.roots.clear();
    for (auto& [ref, active] : placed) {
        // Hooks of an earlier root can destroy a later one, so each Ref is checked again before
        // activation.
        if (SceneObject* root = ref.Get(); root && active) root->SetActive(true);
    }
    return fresh;
}

void SceneManager::Unload(const Request& request) {
    Engine& engine = Engine::Current();
    Scene& active = engine.ActiveScene();
    if (!engine.HasPersistentScene() || &active != &engine.PersistentScene()) {
        engine.UnloadScene(active);
    }
    // Runs even when the persistent scene is the active one and nothing was unloaded.
    if (request.onUnloaded) Guarded("an unload completion callback", [&] { request.onUnloaded(); });
}

Scene& SceneManager::ActiveScene() const {
    return Engine::Current().ActiveScene();
}

// Appends to `out` without clearing it, so a caller reusing a vector empties it first.
void SceneManager::RootObjects(std::vector<SceneObject*>& out) const {
    const Scene& scene = ActiveScene();
    for (size_t i = 0; i < scene.RootCount(); ++i)
        out.push_back(&scene.Root(i));
}

Scene& SceneManager::PersistentScene() const {
    return Engine::Current().PersistentScene();
}

}  // namespace platform
