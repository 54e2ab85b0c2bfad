#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/FrameStats.h"
#include "platform/render/UIDrawList.h"
#include "platform/runtime/EngineSystem.h"

namespace platform {

class Camera;
class FontAtlas;
class GraphicsContext;
class SpriteAtlas;
class GLDevice;
class DrawListBuilder;

/// Draws the engine's cameras and UI at the end of every frame once a host attached a
/// graphics context; without one it does nothing. Cameras draw in increasing depth into an
/// off-screen frame, the UI goes on top, and windows get the result presented.
class RenderSystem final : public EngineSystem {
public:
    static constexpr SystemPhase kPhase = SystemPhase::Render;
    /// Fills the UI of a frame in screen pixels; set by the UI drawing code.
    using UIBuilder = std::function<void(UIDrawList& out, int width, int height)>;

    RenderSystem();
    ~RenderSystem() override;

    /// The running engine's, created on first use; null when no engine runs.
    static RenderSystem* Current();

    /// Draws into `context` from now on (the host keeps it alive until Detach); false and one
    /// error line when the context cannot be used. Shaders compile in the background where
    /// the driver can; one that fails is reported by the first frame, which then detaches.
    bool Attach(GraphicsContext& context);
    /// Frees the GPU objects and stops drawing (the context must still be alive).
    void Detach();
    /// Whether a context is attached (frames are drawn).
    bool IsAttached() const { return context_ != nullptr; }
    /// The attached context, or null.
    GraphicsContext* Context() const { return context_; }

    /// Where linked shader programs are kept between runs, for the next Attach (empty, the
    /// default: compiled every time).
    void ProgramCache(std::string directory) { programCache_ = std::move(directory); }
    /// Programs the last Attach took from that cache.
    int ProgramsFromCache() const;

    /// Multisampling() value that picks the samples from the renderer: 4 on a GPU, none on a
    /// rasteriser that runs on the CPU, where each sample costs processor time every frame.
    static constexpr int kAutoSamples = -1;
    /// Samples per pixel asked for from the next frame on: kAutoSamples (the default), or a
    /// count (0 and 1: no multisampling; above what the driver offers: its maximum).
    void Multisampling(int samples) { samples_ = samples; }
    /// The count asked for (kAutoSamples unless set).
    int Multisampling() const { return samples_; }
    /// What kAutoSamples means on the attached context (4 before one is attached).
    int AutoSamples() const;
    /// Whether the attached context rasterises on the CPU (llvmpipe, softpipe, SwiftShader).
    bool SoftwareRasteriser() const;
    /// ShadowMapSize() value that picks the size from the renderer: 1024 texels a side on a
    /// GPU, 512 on a software rasteriser, which clears and fills every texel itself.
    static constexpr int kAutoShadowMapSize = -1;
    /// Texels along each side of the sun's shadow map from the next frame on: kAutoShadowMapSize
    /// (the default) or a size, clamped to 64..4096.
    void ShadowMapSize(int texels) { shadowMapSize_ = texels; }
    /// The size asked for (kAutoShadowMapSize unless set).
    int ShadowMapSize() const { return shadowMapSize_; }

    /// Whether EndFrame draws by itself (true by default).
    void AutoRender(bool value) { autoRender_ = value; }
    /// Draws the scene as it stands now and presents it; false when not attached.
    bool RenderFrame();
    /// The last drawn frame, RGBA rows bottom to top.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    /// Writes the last drawn frame as PNG; false and one error line on failure.
    bool SaveScreenshot(const std::string& path);

    /// Counters of the last drawn frame.
    const FrameStats& LastFrameStats() const { return stats_; }
    /// Frames drawn since Attach.
    uint64_t FramesRendered() const { return framesRendered_; }
    /// Installs the UI source (null: no UI). It draws from Fonts() and Sprites().
    void SetUIBuilder(UIBuilder builder) { uiBuilder_ = std::move(builder); }
    /// Draws over the finished frame of a window, just before it is shown (the inspector);
    /// it sets and restores whatever GL state it uses. Null: nothing.
    void SetOverlay(std::function<void(int width, int height)> overlay) {
        overlay_ = std::move(overlay);
    }
    /// The UI font atlas, made on first use (its glyphs are rasterised as text needs them).
    FontAtlas& Fonts();
    /// The UI sprite atlas, made on first use (sprites are drawn as images need them).
    SpriteAtlas& Sprites();

    /// Draws the frame when attached and drawing by itself.
    void EndFrame() override;
    /// Nothing to do: the host detaches before the engine goes.
    void Shutdown() override;

private:
    GraphicsContext* context_ = nullptr;
    std::unique_ptr<GLDevice> device_;
    std::unique_ptr<DrawListBuilder> builder_;
    std::unique_ptr<FontAtlas> fonts_;
    std::unique_ptr<SpriteAtlas> sprites_;
    DrawList list_;
    std::vector<Camera*> cameras_;
    UIDrawList ui_;
    UIBuilder uiBuilder_;
    std::function<void(int, int)> overlay_;
    FrameStats stats_;
    // Screenshots read back into the same buffer: no fresh, zero-filled megabytes each time.
    std::vector<uint8_t> shotPixels_;
    uint64_t framesRendered_ = 0;
    int samples_ = kAutoSamples;
    std::string programCache_;
    int shadowMapSize_ = kAutoShadowMapSize;
    bool autoRender_ = true;
};

}  // namespace platform
