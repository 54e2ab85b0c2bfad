#include "app/web/WebPilot.h"

#include <emscripten.h>

#include <fstream>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/crewrun/BotPilot.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"

// clang-format off
EM_JS(void, crew_page_pointer, (int action, float x, float y), {
    if (Module.crewPointer) Module.crewPointer(action, x, y);
});
// clang-format on

namespace {

// The end screen's continue button where a player sees it: the pressable one named for it.
std::optional<std::pair<float, float>> ContinueButton() {
    std::vector<platform::UIButton*> buttons;
    platform::Engine::Current().FindAll(buttons);
    for (platform::UIButton* b : buttons) {
        if (!b->IsActiveAndEnabled() || !b->Interactable()) continue;
        if (b->Owner().Name().find("Continue") == std::string::npos) continue;
        const auto* rect = b->GetComponent<platform::RectTransform>();
        if (!rect) continue;
        const platform::Rect r = rect->ScreenRect();
        return std::make_pair(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    }
    return std::nullopt;
}

}  // namespace

std::unique_ptr<WebPilot> WebPilot::Create(const std::string& assetRoot, int width, int height,
                                           std::string& error) {
    std::ifstream in(assetRoot + "/settings/LevelSet.json");
    const nlohmann::json set = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> levels;
    if (set.is_object() && set.contains("fields") && set["fields"].is_object()) {
        for (const auto& e : set["fields"].value("levelScenes", nlohmann::json::array()))
            if (e.is_object()) levels.push_back(e.value("sceneName", std::string()));
    }
    if (levels.empty()) {
        error = "no level scenes in " + assetRoot + "/settings/LevelSet.json";
        return nullptr;
    }
    auto web = std::unique_ptr<WebPilot>(new WebPilot());
    web->pilot_ = std::make_unique<crewrun::BotPilot>(
        assetRoot, std::move(levels), crewrun::BotMode::Win, width, height, &ContinueButton);
    web->pilot_->SendPointerTo(
        [](int action, float x, float y) { crew_page_pointer(action, x, y); });
    return web;
}

WebPilot::~WebPilot() = default;

void WebPilot::Record(std::string_view line) {
    pilot_->Record(line);
}

void WebPilot::Frame() {
    pilot_->Frame(platform::Time::GameTime());
}
