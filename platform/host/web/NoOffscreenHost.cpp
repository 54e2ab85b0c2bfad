#include "platform/host/HeadlessHost.h"
#include "platform/render/GraphicsContext.h"
#include "platform/runtime/Engine.h"

// The browser build has no off-screen OpenGL: the headless runner (crewrun sim under Node)
// simulates without drawing, and asks for screenshots fail with this reason.
namespace platform {

std::unique_ptr<HeadlessHost> HeadlessHost::Create(Engine&, int, int, std::string& error, Backend) {
    error = "the browser build draws only in a page (no off-screen OpenGL under Node)";
    return nullptr;
}

HeadlessHost::~HeadlessHost() = default;

bool HeadlessHost::Screenshot(const std::string&) {
    return false;
}

void HeadlessHost::Resize(int width, int height) {
    if (engine_ && width > 0 && height > 0) engine_->SetScreenSize(width, height);
}

const char* HeadlessHost::Kind() const {
    return "none";
}

}  // namespace platform
