/*
 * Shows the inspector panel with Dear ImGui on top of the game's frame and passes it the pointer.
 * The constructor hooks two callbacks into the host: the event filter stores pointer state as
 * events arrive, and the renderer's overlay turns that state into ImGui input when it draws. Each
 * draw leaves behind whether ImGui wants the pointer, and the filter uses that answer to decide
 * which later events to keep from the game.
 */
#include "app/web/WebInspector.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>

#include "platform/host/HostEvent.h"
#include "platform/host/web/WebHost.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"

namespace crewrun {

WebInspector::WebInspector(platform::Engine& engine, platform::WebHost& host)
    : engine_(engine), host_(host) {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // A null name stops ImGui from saving and loading its window layout in a file.
    io.IniFilename = nullptr;
    io.BackendPlatformName = "crewrun-web";
    ImGui::StyleColorsDark();
    ImGui_ImplOpenGL3_Init("#version 300 es");
    host.SetEventFilter([this](const platform::HostEvent& e) { return HandleEvent(e); });
    host.Renderer().SetOverlay([this](int w, int h) { Draw(w, h); });
}

WebInspector::~WebInspector() {
    // Both callbacks capture this object, so they are unhooked before anything they use is torn
    // down.
    host_.SetEventFilter({});
    host_.Renderer().SetOverlay({});
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
}

bool WebInspector::HandleEvent(const platform::HostEvent& e) {
    if (e.kind != platform::HostEvent::Kind::Pointer) return false;
    mouseX_ = e.pointer.position.x;
    mouseY_ = e.pointer.position.y;
    switch (e.pointer.action) {
        case platform::PointerAction::Down:
            // clicked_ holds a press until the next draw, so a tap whose Down and Up both arrive
            // between two frames still shows ImGui one pressed frame.
            mouseDown_ = clicked_ = true;
            return visible_ && wantsPointer_;
        case platform::PointerAction::Move:
            return visible_ && wantsPointer_ && mouseDown_;
        case platform::PointerAction::Up:
            mouseDown_ = false;
            return false;  // a gesture begun in the game ends there
    }
    return false;
}

void WebInspector::Draw(int width, int height) {
    // Runs before the visibility test, so frames are recorded while the panel is hidden too.
    panel_.Record(engine_, host_.Renderer().LastFrameStats());
    if (!visible_) {
        wantsPointer_ = false;
        drawCommands_ = 0;
        return;
    }
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {float(width), float(height)};
    // ImGui needs a time step above zero, so a frame with no elapsed time counts as 0.0001 s.
    io.DeltaTime = std::max(engine_.UnscaledDeltaTime(), 1e-4f);
    // Phones draw at several pixels to a CSS pixel: the panel's text grows with the screen.
    io.FontGlobalScale = std::max(1.0f, float(height) / 900.0f);
    // ImGui measures y from the top: at height 900, a pointer at y 100 becomes 800.
    io.MousePos = {mouseX_, float(height) - mouseY_};
    io.MouseDown[0] = mouseDown_ || clicked_;
    clicked_ = false;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    panel_.Build(engine_, width, height);
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    drawCommands_ = 0;
    for (int i = 0; i < data->CmdListsCount; ++i)
        drawCommands_ += data->CmdLists[i]->CmdBuffer.Size;
    ImGui_ImplOpenGL3_RenderDrawData(data);
    wantsPointer_ = io.WantCaptureMouse;
}

}  // namespace crewrun
