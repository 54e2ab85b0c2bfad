// The game in a browser page: the engine on the web host, the store in the page's
// persistent storage, the scene from the page's address (?scene=Name) or the one
// `crewrun play` starts with.
#include <emscripten.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/crewrun/PlayOptions.h"
#include "app/crewrun/SessionRecorder.h"
#include "app/crewrun/ShowcaseScene.h"
#include "app/crewrun/StartScene.h"
#include "app/web/WebInspector.h"
#include "app/web/WebPilot.h"
#include "platform/data/AssetCache.h"
#include "platform/host/web/WebHost.h"
#include "platform/log/Console.h"
#include "platform/log/Trace.h"
#include "platform/math/Random.h"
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
EM_JS(void, crew_page_download, (const char* name, const char* text, int size), {
    if (Module.crewDownload) {  // the browser test takes the file itself
        Module.crewDownload(UTF8ToString(name), UTF8ToString(text, size));
        return;
    }
    const blob = new Blob([HEAPU8.slice(text, text + size)], {type: 'application/json'});
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = UTF8ToString(name);
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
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
    // Every session is recorded, so a bug seen in the page can be handed over as one file.
    crewrun::SessionRecorder recorder;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<platform::WebHost> host;
    std::unique_ptr<crewrun::WebInspector> inspector;  // after the host: goes before it
    std::unique_ptr<WebPilot> pilot;
};

void ReportFailure(const std::string& text) {
    platform::Console::Error(text);
    crew_page_failed(text.c_str());
}

Page* gPage = nullptr;

}  // namespace

// The page's key for it (index.html): the session so far, for `crewrun sim --replay`.
extern "C" EMSCRIPTEN_KEEPALIVE void crew_toggle_inspector() {
    if (gPage && gPage->inspector) gPage->inspector->Toggle();
}

// For the browser test: what the inspector drew last frame.
extern "C" EMSCRIPTEN_KEEPALIVE int crew_inspector_draws() {
    return gPage && gPage->inspector ? gPage->inspector->LastDrawCommands() : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE void crew_download_recording() {
    if (!gPage || !gPage->host) return;
    gPage->recorder.Frames(uint64_t(gPage->host->Frames()));
    const std::string text = gPage->recorder.Text();
    crew_page_download("crewrun-session.json", text.data(), static_cast<int>(text.size()));
}

int main() {
    using namespace platform;
    // The page lives until it is closed; nothing here is torn down before that.
    auto* page = new Page();
    gPage = page;
    EngineConfig config;
    config.clock = page->recorder.Clock([] {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    });
    page->engine = std::make_unique<Engine>(std::move(config));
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
    page->inspector = std::make_unique<crewrun::WebInspector>(*page->engine, *page->host);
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
    page->host->OnEvent([page](const HostEvent& e) { page->recorder.Event(*page->engine, e); });
    Random::Seed(crewrun::PlayOptions{}.seed);
    page->recorder.Begin(*page->engine, "web", scene, crewrun::PlayOptions{}.seed);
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
