/*
 * Runs the drawing of a frame on a graphics context that the host owns. Attach sets up the device,
 * EndFrame calls RenderFrame while automatic drawing is on, and Detach releases the device again.
 * A frame lays out the UI on the CPU, draws the cameras by depth, adds the UI, copies the result
 * to the window if there is one, and presents it. The context is made current before GPU work,
 * since the host may have switched to another in between. The draw lists, camera list and
 * screenshot buffer are members so that they can be reused.
 */
#include "platform/render/RenderSystem.h"

#include <chrono>

#include "platform/log/Console.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderScene.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/gl/GLDevice.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"

namespace platform {

// Defined here because the header only forward-declares the types its unique_ptr members own.
RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem() {
    // The host detaches while its context lives; a context gone by now cannot be used.
    if (device_ && context_ && context_->MakeCurrent()) device_->Release();
}

RenderSystem* RenderSystem::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine ? &engine->System<RenderSystem>() : nullptr;
}

// The old device goes first, while its own context can still be made current. The members are set
// only after Init succeeds, so a failed Attach leaves the system detached.
bool RenderSystem::Attach(GraphicsContext& context) {
    Detach();
    if (!context.MakeCurrent()) {
        Console::Error(std::string("Render: the ") + context.Kind() +
                       " context cannot be made current");
        return false;
    }
    auto device = std::make_unique<GLDevice>();
    device->ProgramCache(programCache_);
    std::string error;
    if (!device->Init(error)) {
        Console::Error("Render: " + error);
        return false;
    }
    device_ = std::move(device);
    // Survives Detach, so a later Attach reuses it.
    if (!builder_) builder_ = std::make_unique<DrawListBuilder>();
    context_ = &context;
    framesRendered_ = 0;
    return true;
}

// Release needs the context current; if that fails, the device object is dropped without it.
// Calling this while detached changes nothing.
void RenderSystem::Detach() {
    if (device_ && context_ && context_->MakeCurrent()) device_->Release();
    device_.reset();
    context_ = nullptr;
}

int RenderSystem::ProgramsFromCache() const {
    return device_ ? device_->ProgramsFromCache() : 0;
}

bool RenderSystem::SoftwareRasteriser() const {
    return device_ && device_->SoftwareRasteriser();
}

int RenderSystem::AutoSamples() const {
    return SoftwareRasteriser() ? 1 : 4;
}

namespace {

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
        .count();
}

}  // namespace

bool RenderSystem::RenderFrame() {
    if (!context_ || !device_) return false;
    if (!context_->MakeCurrent()) return false;
    const auto start = std::chrono::steady_clock::now();
    const int w = context_->DrawableWidth();
    const int h = context_->DrawableHeight();
    // The UI is laid out first: its glyphs and sprites are drawn on the CPU while the driver
    // may still be compiling programs on its threads.
    ui_.Clear();
    if (uiBuilder_) uiBuilder_(ui_, w, h);
    // UI time has two parts: the layout up to here and the drawing added further down. The scene
    // work between them is left out.
    double uiMilliseconds = Milliseconds(start);
    // Both automatic settings are worked out anew each frame, so a changed request or another
    // context takes effect without extra bookkeeping.
    device_->Multisampling(samples_ == kAutoSamples ? AutoSamples() : samples_);
    if (shadowMapSize_ == kAutoShadowMapSize) {
        builder_->ShadowMapSize(SoftwareRasteriser() ? 512 : DrawList::kShadowMapSize);
    } else {
        builder_->ShadowMapSize(shadowMapSize_);
    }
    // A failure returns before the statistics and the frame counter are touched, so both still
    // describe the last completed frame.
    if (!device_->BeginFrame(w, h)) {
        Console::Error("Render: " + device_->LastError());
        // A program that does not build never will: stop drawing rather than retry.
        if (!device_->Ready()) Detach();
        return false;
    }
    RenderScene* scene = RenderScene::Current();
    if (!scene) device_->Clear(Color::Black());
    // Sorting happens in a copy, because reordering the scene's own list would lose the enabling
    // order that decides ties.
    if (scene) {
        // Cameras in depth order; equal depths keep their enabling order.
        cameras_.assign(scene->Cameras().begin(), scene->Cameras().end());
        // Insertion sort: stable, and no scratch buffer for the handful of cameras.
        for (size_t i = 1; i < cameras_.size(); ++i) {
            Camera* c = cameras_[i];
            size_t j = i;
            // The strict comparison keeps the sort stable: depths 1 (A), 0 (B), 1 (C) become B, A,
            // C, with C staying behind A.
            for (; j > 0 && cameras_[j - 1]->depth > c->depth; --j)
                cameras_[j] = cameras_[j - 1];
            cameras_[j] = c;
        }
        // Whatever no camera clears starts black.
        if (cameras_.empty() || cameras_.front()->clearFlags != Camera::ClearFlags::SOLID_COLOR) {
            device_->Clear(Color::Black());
        }
        // All cameras go through the same list_, so each one is drawn before the next is built.
        for (Camera* cam : cameras_) {
            builder_->Build(*scene, *cam, list_);
            device_->DrawScene(list_, Time::GameTime());
        }
    }
    // This has to follow the layout, which may add glyphs and sprites to the atlases. The dirty
    // ranges are cleared once handed over; in a frame without UI they stay marked for a later one.
    if (!ui_.Empty()) {
        FontAtlas& f = Fonts();
        SpriteAtlas& s = Sprites();
        device_->SetUIAtlases(
            {s.Width(), s.Height(), s.Pixels().data(), s.DirtyBegin(), s.DirtyEnd(), s.UsedRows()},
            {f.Width(), f.Height(), f.Pixels().data(), f.DirtyBegin(), f.DirtyEnd(), f.UsedRows()});
        s.ClearDirty();
        f.ClearDirty();
    }
    const auto uiStart = std::chrono::steady_clock::now();
    device_->DrawUI(ui_);
    uiMilliseconds += Milliseconds(uiStart);
    device_->EndFrame();
    stats_ = device_->Stats();
    // Set after the copy from the device, which overwrites the whole struct.
    stats_.uiMilliseconds = uiMilliseconds;
    // A context without a default framebuffer skips this step; its frame can still be fetched with
    // ReadPixels.
    if (context_->HasDefaultFramebuffer()) {
        device_->BlitToDefault(w, h);
        // Tools draw over the finished frame, never into what screenshots and tests read.
        if (overlay_) device_->DrawOverDefault(w, h, [&] { overlay_(w, h); });
    }
    // Taken before Present, so time spent waiting for the display is not counted.
    stats_.cpuMilliseconds = Milliseconds(start);
    context_->Present();
    ++framesRendered_;
    return true;
}

FontAtlas& RenderSystem::Fonts() {
    if (!fonts_) fonts_ = std::make_unique<FontAtlas>(CREW_FONT_DIR);
    return *fonts_;
}

SpriteAtlas& RenderSystem::Sprites() {
    // The sprite atlas receives a pointer to the font atlas, so asking for sprites creates both.
    // fonts_ is declared before sprites_ and is therefore destroyed after it; keep that order.
    if (!sprites_) sprites_ = std::make_unique<SpriteAtlas>(&Fonts());
    return *sprites_;
}

bool RenderSystem::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!context_ || !device_ || !context_->MakeCurrent()) return false;
    return device_->ReadPixels(rgba, width, height);
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    std::vector<uint8_t>& rgba = shotPixels_;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h)) {
        Console::Error("Render: screenshot '" + path + "': nothing has been drawn");
        return false;
    }
    std::string error;
    if (!PngWriter::Write(path, w, h, rgba, error)) {
        Console::Error("Render: " + error);
        return false;
    }
    return true;
}

// The result can be ignored, as a failed BeginFrame has already been logged. With automatic
// drawing off, frames appear only when RenderFrame is called directly.
void RenderSystem::EndFrame() {
    if (autoRender_ && context_) RenderFrame();
}

void RenderSystem::Shutdown() {}

}  // namespace platform
