#pragma once

#include "platform/render/gl/GLApi.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/DrawList.h"
#include "platform/render/FrameStats.h"
#include "platform/render/ShaderCatalog.h"
#include "platform/render/gl/GLFrameTarget.h"
#include "platform/render/gl/GLMeshCache.h"
#include "platform/render/gl/GLProgram.h"
#include "platform/render/gl/GLProgramCache.h"
#include "platform/render/gl/GLShaderSources.h"
#include "platform/render/gl/GLTextureCache.h"

namespace platform {

class Material;
class UIDrawList;

/// The OpenGL 3.3 backend: programs, GPU copies of meshes and textures, the off-screen
/// frame target, and the passes that turn DrawLists into pixels. Every glDraw* call goes
/// through Draw*() here, which counts it. All calls need the context current.
class GLDevice {
public:
    GLDevice();
    ~GLDevice();
    GLDevice(const GLDevice&) = delete;
    GLDevice& operator=(const GLDevice&) = delete;

    /// Starts compiling the programs the cache does not hold (finished by the first
    /// BeginFrame, or FinishPrograms) and creates buffers; false with `error` on failure.
    /// Stored programs are loaded when a draw first needs them, the rest after the first
    /// frame.
    bool Init(std::string& error);
    /// Where linked programs are kept between runs (set before Init; empty: not kept).
    void ProgramCache(std::string directory) { programCacheDirectory_ = std::move(directory); }
    /// Programs the last Init found in the cache instead of compiling (less any the driver
    /// has refused since).
    int ProgramsFromCache() const { return programsFromCache_; }
    /// Waits for the programs; false with `error` naming the shader that failed.
    bool FinishPrograms(std::string& error);
    /// Whether it can still draw (programs built, or still being built).
    bool Ready() const { return ready_; }
    /// Why the last BeginFrame failed.
    const std::string& LastError() const { return error_; }
    /// Frees every GL object.
    void Release();

    /// Whether a GL_RENDERER string names a rasteriser that runs on the CPU.
    static bool IsSoftwareRenderer(std::string_view renderer);
    /// Whether the context rasterises on the CPU (Mesa's llvmpipe or softpipe, SwiftShader):
    /// every sample and every fragment then costs processor time. Known after Init.
    bool SoftwareRasteriser() const { return software_; }
    /// Samples per pixel the frame target is made with from the next BeginFrame (below 2:
    /// none; capped at what the driver offers).
    void Multisampling(int samples) { samples_ = samples; }

    /// Sizes the frame target, binds it and starts counting a new frame.
    bool BeginFrame(int width, int height);
    /// Clears the whole frame target to `colour` and its depth to far.
    void Clear(const Color& colour);
    /// Draws one camera's list into the frame target; `time` drives water waves (seconds).
    void DrawScene(const DrawList& list, float time);
    /// Draws the UI on top. The atlases are RGBA (sprites) and one byte per texel (glyphs);
    /// they are uploaded again only when their version changes.
    void DrawUI(const UIDrawList& ui);
    /// The pixels of one UI atlas and the rows that changed since it was last handed over.
    struct AtlasImage {
        /// Size in texels.
        int width = 0;
        int height = 0;
        /// Rows bottom to top.
        const uint8_t* pixels = nullptr;
        /// Changed rows [dirtyBegin, dirtyEnd).
        int dirtyBegin = 0;
        int dirtyEnd = 0;
        /// Rows [0, usedRows) hold everything drawn so far.
        int usedRows = 0;
    };
    /// Brings the UI's sprite (RGBA) and glyph (one byte per texel) textures up to date,
    /// copying only the changed rows once a texture exists. A texture holds only the rows in
    /// use, rounded up to a power of two, and grows as the atlas fills.
    void SetUIAtlases(const AtlasImage& sprites, const AtlasImage& glyphs);
    /// Finishes the frame: the multisampled picture is resolved for reading and presenting.
    void EndFrame();
    /// Copies the frame to framebuffer 0 scaled to its size (for windows); one draw call.
    void BlitToDefault(int width, int height);
    /// Runs `draw` on framebuffer 0 over the copied frame (a tool's panel), then takes the
    /// frame target back and forgets the GL state it assumed, which `draw` may have changed.
    void DrawOverDefault(int width, int height, const std::function<void()>& draw);
    /// Reads the frame target: RGBA rows bottom to top.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

    /// Counters of the frame since BeginFrame.
    const FrameStats& Stats() const { return stats_; }

private:
    enum class Layout : int32_t { Mesh, Decal, Particle };
    struct Uniforms {
        GLint viewProj = -1, lightDir = -1, lightColor = -1, ambient = -1, cameraPos = -1;
        GLint gloss = -1, lighting = -1, mainTex = -1;
        GLint deep = -1, shallow = -1, time = -1, waveSpeed = -1, waveScale = -1, sparkle = -1;
        GLint depth = -1, shadowTex = -1, invViewProj = -1, viewport = -1;
        GLint color = -1, camRight = -1, camUp = -1;
        GLint screen = -1, sprites = -1, glyphs = -1, atlasScale = -1;
        GLint shadowMap = -1, lightViewProj = -1, shadowTexel = -1;
        GLint horizon = -1, zenith = -1;
    };

    // Counted with the draw calls: a software rasteriser finishes the frame so far before it
    // copies, where a GPU would queue the copy and return.
    template <class F>
    void TimedDriverWork(F&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        stats_.drawCallMilliseconds +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
    }
    void DrawElementsInstanced(GLsizei indexCount, GLsizei instances);
    void DrawElements(GLsizei indexCount);
    // The one triangle that covers the screen (the sky); its shaders place it from the
    // vertex number, so any bound vertex array serves (the UI's).
    void DrawScreenTriangle();
    void BindInstances(GLuint vao, Layout layout, size_t firstInstance);
    // Binds `p` with the list's uniforms; false when it cannot be made (see EnsureProgram).
    bool UseProgram(GLShaderSources::Program p, const DrawList& list, float time);
    // Makes a stored program usable on first need; false when it cannot be (a refused
    // binary whose sources then fail: the device stops drawing, error_ says why).
    bool EnsureProgram(GLShaderSources::Program p);
    // Stores the binary of a program compiled this run, once.
    void StoreProgram(GLShaderSources::Program p);
    // Looks up the uniforms of a linked program and marks it ready.
    void FindUniforms(GLShaderSources::Program p);
    void ApplyBlend(BlendMode mode);
    // Depth, culling and polygon offset of a pass, set only where they differ from what the
    // device last set (forgotten whenever other code may have touched them).
    enum class Cull : uint8_t { None, Back, Front };
    struct RasterState {
        bool depthTest = true;
        GLenum depthFunc = GL_LESS;
        bool depthWrite = true;
        Cull cull = Cull::Back;
        bool polygonOffset = false;
        float offsetFactor = 0.0f, offsetUnits = 0.0f;
    };
    static RasterState PassState(DrawList::Pass pass);
    void ApplyRaster(const RasterState& state);
    void ForgetState() {
        rasterKnown_ = false;
        currentBlend_.reset();
    }
    void SetMaterialUniforms(GLShaderSources::Program p, const Material& m, bool lit);
    // (Re)makes the sun's map at `size` texels a side.
    bool CreateShadowMap(int size);
    // Renders the casters into the sun's map; true when it holds them.
    bool DrawShadowCasters(const DrawList& list);
    void DrawSky(const DrawList& list);

    // Where each program is on its way to being drawn with.
    enum class ProgramStage : uint8_t { Absent, Stored, Compiling, Ready, Failed };
    std::array<GLProgram, static_cast<size_t>(GLShaderSources::Program::Count)> programs_;
    std::array<ProgramStage, static_cast<size_t>(GLShaderSources::Program::Count)> programStages_{};
    // Binaries read from the cache, until the driver is handed them.
    std::array<GLProgramCache::Entry, static_cast<size_t>(GLShaderSources::Program::Count)>
        cachedPrograms_;
    // Compiled this run and to be stored once linked.
    std::array<bool, static_cast<size_t>(GLShaderSources::Program::Count)> storeProgram_{};
    std::string programCacheDirectory_;
    std::optional<GLProgramCache> programCache_;
    GLShaderSources::Dialect dialect_ = GLShaderSources::Dialect::Desktop330;
    int programsFromCache_ = 0;
    std::array<Uniforms, static_cast<size_t>(GLShaderSources::Program::Count)> uniforms_;
    GLMeshCache meshes_;
    GLTextureCache textures_;
    GLFrameTarget target_;
    GLuint instanceBuffer_ = 0;
    GLuint decalBuffer_ = 0;
    GLuint particleBuffer_ = 0;
    GLuint uiVao_ = 0;
    GLuint uiVertices_ = 0;
    GLuint uiIndices_ = 0;
    // A UI atlas's texture: its lowest `rows` rows; `scale` is the atlas's height over that,
    // a power of two the UI program multiplies v by.
    struct UIAtlas {
        GLuint id = 0;
        int rows = 0;
        float scale = 1.0f;
    };
    // Rows of an atlas `height` tall a texture holds while `usedRows` are in use.
    static constexpr int kAtlasSlackRows = 4;
    static constexpr int kMinAtlasRows = 64;
    static int AtlasTextureRows(int height, int usedRows);
    void SyncAtlas(UIAtlas& atlas, const AtlasImage& img, GLenum internal, GLenum format,
                   int bytes);
    UIAtlas spriteAtlas_;
    UIAtlas glyphAtlas_;
    GLuint shadowMap_ = 0;
    GLuint shadowFbo_ = 0;
    bool shadowMapReady_ = false;
    int shadowMapSize_ = 0;
    FrameStats stats_;
    std::optional<BlendMode> currentBlend_;
    RasterState raster_;
    bool rasterKnown_ = false;
    GLuint currentProgram_ = 0;
    uint32_t frames_ = 0;
    int samples_ = GLFrameTarget::kWantedSamples;
    bool software_ = false;
    bool ready_ = false;
    bool programsPending_ = false;
    std::string error_;
};

}  // namespace platform
