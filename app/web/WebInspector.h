#pragma once

#include "app/crewrun/InspectorPanel.h"

namespace platform {
class Engine;
class WebHost;
struct HostEvent;
}  // namespace platform

namespace crewrun {

/// The inspector in the page (F1 there, see index.html): the same panel as the window's,
/// drawn over the finished frame on WebGL 2, fed by the host's pointer. Must go before the
/// host.
class WebInspector {
public:
    WebInspector(platform::Engine& engine, platform::WebHost& host);
    ~WebInspector();
    WebInspector(const WebInspector&) = delete;
    WebInspector& operator=(const WebInspector&) = delete;

    void Toggle() { visible_ = !visible_; }
    /// Draw commands of the last frame it drew (0 while hidden).
    int LastDrawCommands() const { return drawCommands_; }

private:
    bool HandleEvent(const platform::HostEvent& event);
    void Draw(int width, int height);

    platform::Engine& engine_;
    platform::WebHost& host_;
    InspectorPanel panel_;
    bool visible_ = false;
    // The pointer in drawable pixels from the bottom-left, as the host reports it.
    float mouseX_ = -1.0f;
    float mouseY_ = -1.0f;
    bool mouseDown_ = false;
    bool clicked_ = false;
    bool wantsPointer_ = false;
    int drawCommands_ = 0;
};

}  // namespace crewrun
