// The game in a browser page: the engine on the web host, the store in the page's
// persistent storage, the scene from the page's address (?scene=Name) or the one
// `crewrun play` starts with.
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/crewrun/PlayOptions.h"
#include "app/crewrun/ShowcaseScene.h"
#include "app/crewrun/StartScene.h"
#include "app/web/WebPilot.h"
#include "platform/data/AssetCache.h"
#include "platform/host/web/WebHost.h"
#include "platform/log/Console.h"
#include "platform/log/Trace.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Screen.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/Store.h"

namespace {

constexpr const char* kAssetRoot = "/assets";
// IndexedDB is mounted here by web/pre.js before main runs.
constexpr const char* kStorePath = "/store/store.json";

// A scene name from the address picks a file under the asset root: letters, digits, '_'
// and '-' only, so it can never leave that folder.
bool IsSceneName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// The page's side of the glue: Module.crew* are set by index.html.
// clang-format off
EM_JS(char*, crew_page_param, (const char* key), {
    const v = new URLSearchParams(location.search).get(UTF8ToString(key));
    return v === null ? 0 : allocateUTF8(v);
});
EM_JS(void, crew_page_failed, (const char* text), {
    if (Module.crewFailed) Module.crewFailed(UTF8ToString(text));
});
EM_JS(void, crew_page_trace, (const char* line, int size), {
    if (Module.crewTrace) Module.crewTrace(UTF8ToString(line, size));
});
EM_JS(void, crew_page_first_frame, (), {
    if (Module.crewFirstFrame) Module.crewFirstFrame();
});
// clang-format on

std::string PageString(const char* key) {
    char* text = crew_page_param(key);
    if (!text) return {};
    std::string s(text);
    free(text);
    return s;
}

struct Page {
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<platform::WebHost> host;
    std::unique_ptr<WebPilot> pilot;
};

void ReportFailure(const std::string& text) {
    platform::Console::Error(text);
    crew_page_failed(text.c_str());
}

}  // namespace

int main() {
    using namespace platform;
    // The page lives until it is closed; nothing here is torn down before that.
    auto* page = new Page();
    page->engine = std::make_unique<Engine>();
    // ?trace=1 hands the trace to the page; ?pilot=1 adds the autopilot the browser test
    // turns into touches.
    const bool traced = PageString("trace") == "1";
    if (traced) {
        Trace::SetSink([page](std::string_view line) {
            crew_page_trace(line.data(), static_cast<int>(line.size()));
            if (page->pilot) page->pilot->Record(line);
        });
    }
    Store::Open(kStorePath);
    page->engine->System<KeyValueStore>().AfterSave([] { WebHost::PersistStorage(); });

    std::string error;
    page->host = WebHost::Create(*page->engine, {}, error);
    if (!page->host) {
        ReportFailure("This browser cannot show the game: " + error);
        return 0;
    }
    if (traced && PageString("pilot") == "1") {
        page->pilot = WebPilot::Create(kAssetRoot, Screen::Width(), Screen::Height(), error);
        if (!page->pilot) Console::Error("no autopilot: " + error);
    }
    std::string scene = PageString("scene");
    if (!scene.empty() && !IsSceneName(scene)) {
        Console::Warning("ignoring the scene name in the address; playing the game");
        scene.clear();
    }
    if (scene.empty()) scene = crewrun::PlayOptions{}.scene;
    if (scene.empty()) {
        page->engine->System<AssetCache>().Root(kAssetRoot);
        crewrun::BuildShowcaseScene();
    } else if (!crewrun::LoadStartScene(scene, kAssetRoot)) {
        ReportFailure("The scene '" + scene + "' cannot be loaded (see the console)");
        return 0;
    }
    page->host->Start([page] {
        if (page->host->Frames() == 1) crew_page_first_frame();
        if (page->pilot) page->pilot->Frame();
    });
    return 0;
}
