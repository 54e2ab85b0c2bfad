/*
 * Connects Dear ImGui to the host's SDL window and OpenGL renderer and runs the panel through two
 * callbacks. The event filter feeds the library and decides which events the game does not get;
 * the overlay callback records the frame's figures and, while the panel is visible, builds and
 * draws it. Pointer state kept between the two carries input from the events into the next drawn
 * frame. Both callbacks capture this, so the destructor removes them before it takes the library
 * down.
 */
#include "app/crewrun/Inspector.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "platform/host/SdlWindowContext.h"
#include "platform/host/WindowHost.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"

namespace crewrun {

Inspector::Inspector(platform::Engine& engine, platform::WindowHost& host)
    : engine_(engine), host_(host) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing written next to the game
    ImGui::StyleColorsDark();
    // The OpenGL backend works on whichever context is current, so the window's has to be current
    // before the two Init calls.
    host.Context().MakeCurrent();
    ImGui_ImplSDL2_InitForOpenGL(host.Context().Window(), SDL_GL_GetCurrentContext());
    ImGui_ImplOpenGL3_Init("#version 330");
    host.SetEventFilter([this](const SDL_Event& e) { return HandleEvent(e); });
    host.Renderer().SetOverlay([this](int w, int h) { Draw(w, h); });
}

Inspector::~Inspector() {
    host_.SetEventFilter({});
    host_.Renderer().SetOverlay({});
    host_.Context().MakeCurrent();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool Inspector::HandleEvent(const SDL_Event& e) {
    // Holding the key down sends repeats, which would flip the panel on and off.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == kToggleKey && !e.key.repeat) {
        visible_ = !visible_;
        return true;
    }
    if (e.type == SDL_MOUSEMOTION) {
        mouseX_ = float(e.motion.x);
        mouseY_ = float(e.motion.y);
    } else if ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) &&
               e.button.button == SDL_BUTTON_LEFT) {
        mouseX_ = float(e.button.x);
        mouseY_ = float(e.button.y);
        mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
        clicked_ = clicked_ || mouseDown_;
    }
    if (!visible_) return false;
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
        // A release always reaches the game, so a drag begun there ends there.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void Inspector::Draw(int width, int height) {
    panel_.Record(engine_, host_.Renderer().LastFrameStats());
    drawCommands_ = 0;
    if (!visible_) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // Set after the SDL backend's NewFrame, which writes its own polled values, and before
    // ImGui::NewFrame, which reads them. A press and release between two frames leave mouseDown_
    // false but clicked_ true, so the library still sees one frame with the button down.
    io.MousePos = {mouseX_, mouseY_};
    io.MouseDown[0] = mouseDown_ || clicked_;
    clicked_ = false;
    ImGui::NewFrame();
    panel_.Build(engine_, width, height);
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    for (int i = 0; i < data->CmdListsCount; ++i)
        drawCommands_ += data->CmdLists[i]->CmdBuffer.Size;
    ImGui_ImplOpenGL3_RenderDrawData(data);
}

}  // namespace crewrun
