#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace crewrun {
class BotPilot;
}

/// The autopilot of `crewrun bot` inside the page, for the browser test: it watches the
/// trace and plans each level as the bot does, but its pointer changes go out to the page
/// (Module.crewPointer), which the test turns into real touches; nothing reaches the engine
/// any other way.
class WebPilot {
public:
    /// Null with `error` when the asset root has no readable level set.
    static std::unique_ptr<WebPilot> Create(const std::string& assetRoot, int width, int height,
                                            std::string& error);
    ~WebPilot();

    /// Every trace line, in order.
    void Record(std::string_view line);
    /// Once per frame, after it ran.
    void Frame();

private:
    WebPilot() = default;
    std::unique_ptr<crewrun::BotPilot> pilot_;
};
