/*
 * Runs the bot's pilot inside the page: trace lines and the engine's game time go in, and the
 * pointer changes it decides on leave through a hook on the page's Module object. A page that sets
 * no such hook drops them silently.
 */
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

std::unique_ptr<WebPilot> WebPilot::Create(const std::string& assetRoot, int width, int height,
                                           std::string& error) {
    std::vector<std::string> levels;
    if (!crewrun::ReadLevelSet(assetRoot, levels, error)) return nullptr;
    // The constructor is private, so make_unique cannot reach it.
    auto web = std::unique_ptr<WebPilot>(new WebPilot());
    web->pilot_ =
        std::make_unique<crewrun::BotPilot>(assetRoot, std::move(levels), crewrun::BotMode::Win,
                                            width, height, &crewrun::FindContinueButton);
    web->pilot_->SendPointerTo(
        [](int action, float x, float y) { crew_page_pointer(action, x, y); });
    return web;
}

// Defined here, where BotPilot is a complete type: the header only forward-declares it, and
// unique_ptr cannot delete an incomplete type.
WebPilot::~WebPilot() = default;

void WebPilot::Record(std::string_view line) {
    pilot_->Record(line);
}

void WebPilot::Frame() {
    pilot_->Frame(platform::Time::GameTime());
}
