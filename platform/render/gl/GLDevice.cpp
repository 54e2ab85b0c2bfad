/*
 * Draws frames with OpenGL into an offscreen target and copies the finished picture to the default
 * framebuffer. Init prepares the shader programs and shared buffers, and BeginFrame sizes the
 * target and waits for compiling programs, so both come before any drawing. DrawScene uploads the
 * instance arrays, fills the shadow map and then turns each batch into pass state, program,
 * material, instance attributes and one instanced draw; DrawUI follows, then EndFrame, then the
 * copy or read-back. Blend state, raster state and the current program are remembered in members
 * to skip repeated GL calls, so code that changes GL directly has to invalidate them.
 */
#include "platform/render/gl/GLDevice.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/render/DrawList.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/UIDrawList.h"

namespace platform {

namespace {

using Program = GLShaderSources::Program;

// Vertex attribute locations, which the shaders' inputs have to match. A 4x4 matrix takes four
// locations in a row, so the model matrix fills 3 to 6 and the inverse 8 to 11; a new attribute
// must stay out of those runs.
constexpr GLuint kSlotPosition = 0;
constexpr GLuint kSlotNormal = 1;
constexpr GLuint kSlotUv = 2;
constexpr GLuint kSlotModel = 3;
constexpr GLuint kSlotColor = 7;
constexpr GLuint kSlotInverse = 8;
// Triangles in one batch from which a software rasteriser gets what was drawn before it.
constexpr uint64_t kHandOverTriangles = 2048;

// The enum's value is the shared position in programs_, uniforms_, programStages_, storeProgram_
// and cachedPrograms_, which therefore have to stay parallel.
size_t Index(Program p) {
    return static_cast<size_t>(p);
}

// Picks by shader name, and an unknown name falls back to Surface. This is a first choice:
// DrawScene may replace it according to the batch's pass.
Program ProgramFor(const Material& m) {
    const std::string& s = m.Shader().name;
    if (s == "Water") return Program::Water;
    if (s == "Decal") return Program::Decal;
    if (s == "Particles") return Program::Particles;
    return Program::Surface;
}

// A negative location means the program has no such active uniform and the value is dropped, so
// shared code can set values that some programs lack. The program must already be in use, because
// glUniform writes to the current one.
void SetColor(GLint loc, const Color& c) {
    if (loc >= 0) glUniform4f(loc, c.r, c.g, c.b, c.a);
}

void SetVec3(GLint loc, const Vector3& v) {
    if (loc >= 0) glUniform3f(loc, v.x, v.y, v.z);
}

// GL_FALSE means no transposing: the sixteen floats are taken column by column.
void SetMatrix(GLint loc, const Matrix4x4& m) {
    if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, m.m);
}

// Records its pointer in the bound vertex array and reads from the buffer bound to
// GL_ARRAY_BUFFER, so both must be bound first. The offset is in bytes, and the divisor of 1 moves
// on once per instance instead of once per vertex.
void InstanceAttribute(GLuint slot, GLint size, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    glVertexAttribDivisor(slot, 1);
}

// Replaces the buffer's whole content and leaves it bound to GL_ARRAY_BUFFER. An empty vector
// still shrinks the storage to zero bytes, so instances from an earlier upload do not linger.
template <class T>
void Upload(GLuint buffer, const std::vector<T>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Orphan last frame's storage so the driver never waits for it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(T)), nullptr,
                 GL_STREAM_DRAW);
    if (!data.empty()) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(data.size() * sizeof(T)),
                        data.data());
    }
}

}  // namespace

GLDevice::GLDevice() = default;
// The buffers, framebuffer and textures held here as plain GL names are deleted by Release, not by
// the destructor, so Release has to run while the context is still current.
GLDevice::~GLDevice() = default;

// Looks for the name anywhere in the string, because drivers put details around it: "llvmpipe (256
// bits)" matches. The comparison is case-sensitive.
bool GLDevice::IsSoftwareRenderer(std::string_view renderer) {
    for (std::string_view name : {"llvmpipe", "softpipe", "SwiftShader"}) {
        if (renderer.find(name) != std::string_view::npos) return true;
    }
    return false;
}

// Needs a current GL context. Compile errors do not show up here, since programs are merely
// started: FinishPrograms collects them when the first BeginFrame calls it.
bool GLDevice::Init(std::string&) {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    software_ = renderer && IsSoftwareRenderer(renderer);
    // Drivers that can compile on worker threads do so while the first frame is prepared;
    // FinishPrograms() waits for them.
#ifdef __EMSCRIPTEN__
    const auto dialect = GLShaderSources::Dialect::Es300;
#else
    if (epoxy_has_gl_extension("GL_KHR_parallel_shader_compile")) {
        // The all-ones count leaves the number of compiler threads to the driver.
        glMaxShaderCompilerThreadsKHR(0xFFFFFFFFu);
    }
    // The same renderer runs on desktop OpenGL and on OpenGL ES 3.0 (phones).
    const auto dialect = epoxy_is_desktop_gl() ? GLShaderSources::Dialect::Desktop330
                                               : GLShaderSources::Dialect::Es300;
#endif
    dialect_ = dialect;
    programCache_.reset();
    // Stays 0 in the browser build and on drivers without binary formats; the program cache is
    // then not created and programs are compiled from source.
    GLint binaryFormats = 0;
#ifndef __EMSCRIPTEN__
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &binaryFormats);
#endif
    if (!programCacheDirectory_.empty() && binaryFormats > 0) {
        // A program binary is tied to the driver that made it, so the cache is told vendor,
        // renderer and version, each ended by a newline. A string the driver does not supply
        // leaves an empty line, which keeps the others in place.
        std::string driver;
        for (GLenum e : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
            const auto* text = reinterpret_cast<const char*>(glGetString(e));
            driver.append(text ? text : "").push_back('\n');
        }
        programCache_.emplace(programCacheDirectory_, std::move(driver));
    }
    programsFromCache_ = 0;
    // A slot leaves this loop either as Stored, with its binary waiting in cachedPrograms_, or as
    // Compiling. EnsureProgram finishes the first kind and FinishPrograms the second.
    for (size_t i = 0; i < programs_.size(); ++i) {
        const auto p = static_cast<Program>(i);
        const std::string vertex = GLShaderSources::Vertex(p, dialect);
        const std::string fragment = GLShaderSources::Fragment(p, dialect);
        storeProgram_[i] = false;
        cachedPrograms_[i] = {};
        // A stored binary is handed to the driver when a draw first needs it, or after the
        // first present: most programs draw nothing in the first frame.
        if (programCache_ &&
            programCache_->Find(GLShaderSources::Name(p), vertex, fragment, cachedPrograms_[i])) {
            ++programsFromCache_;
            programStages_[i] = ProgramStage::Stored;
            continue;
        }
        // A missing or damaged entry: compile now (on the driver's threads where it has
        // them), and store the fresh binary.
        storeProgram_[i] = programCache_.has_value();
        programs_[i].Start(GLShaderSources::Name(p), vertex, fragment, storeProgram_[i]);
        programStages_[i] = ProgramStage::Compiling;
    }
    // Set even if every program was found in the cache; FinishPrograms then meets no Compiling
    // slot and simply returns true.
    programsPending_ = true;

    glGenBuffers(1, &instanceBuffer_);
    glGenBuffers(1, &decalBuffer_);
    glGenBuffers(1, &particleBuffer_);
    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVertices_);
    glGenBuffers(1, &uiIndices_);
    // The vertex array remembers these pointers, so they are set once. Later glBufferData calls
    // give uiVertices_ new storage under the same name, which leaves the pointers valid.
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices_);
    const GLsizei stride = sizeof(UIDrawList::Vertex);
    glEnableVertexAttribArray(kSlotPosition);
    glVertexAttribPointer(kSlotPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UIDrawList::Vertex, x)));
    glEnableVertexAttribArray(kSlotUv);
    glVertexAttribPointer(kSlotUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UIDrawList::Vertex, u)));
    // UI vertices have no normal, so its slot carries the single float that tells sprites from
    // glyphs.
    glEnableVertexAttribArray(kSlotNormal);
    glVertexAttribPointer(kSlotNormal, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UIDrawList::Vertex, mode)));
    glEnableVertexAttribArray(kSlotColor);
    glVertexAttribPointer(kSlotColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UIDrawList::Vertex, color)));
    // The index buffer binding belongs to the vertex array, so it is made while uiVao_ is still
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices_);
    glBindVertexArray(0);
    ready_ = true;
    return true;
}

// Waits for the programs that Init started and skips the Stored ones. It does its work once: a
// later call returns ready_, which a failed build has set to false, and leaves the error text
// untouched.
bool GLDevice::FinishPrograms(std::string& error) {
    if (!programsPending_) return ready_;
    programsPending_ = false;
    for (size_t i = 0; i < programs_.size(); ++i) {
        if (programStages_[i] != ProgramStage::Compiling) continue;
        if (!programs_[i].Finish(error)) {
            ready_ = false;
            return false;
        }
        StoreProgram(static_cast<Program>(i));
        FindUniforms(static_cast<Program>(i));
    }
    return true;
}

// Writes a freshly built program to the cache. The flag is cleared before the attempt, so a driver
// that yields no binary is not asked again. Name and sources are generated as in Init, so a later
// Find with the same three values can meet this entry.
void GLDevice::StoreProgram(Program p) {
    const size_t i = Index(p);
    if (!storeProgram_[i] || !programCache_) return;
    storeProgram_[i] = false;
    GLProgramCache::Entry entry;
    if (programs_[i].Binary(entry.format, entry.bytes)) {
        programCache_->Store(GLShaderSources::Name(p), GLShaderSources::Vertex(p, dialect_),
                             GLShaderSources::Fragment(p, dialect_), entry);
    }
}

// Makes a program usable at the moment it is needed. Ready returns at once and Stored is loaded
// here; a slot that is Absent, Compiling or Failed gives false. If neither the stored binary nor a
// fresh build works, the slot becomes Failed and ready_ goes false, which stops drawing from then
// on.
bool GLDevice::EnsureProgram(Program p) {
    const size_t i = Index(p);
    if (programStages_[i] == ProgramStage::Ready) return true;
    if (programStages_[i] != ProgramStage::Stored) return false;
    // The binary is needed once, so it moves to a local whose memory goes when the method returns.
    // The slot is then reset explicitly, as a moved-from entry has no promised content.
    GLProgramCache::Entry entry = std::move(cachedPrograms_[i]);
    cachedPrograms_[i] = {};
    const char* name = GLShaderSources::Name(p);
    if (!programs_[i].Load(name, entry.format, entry.bytes)) {
        // The driver refused the stored binary: build it here and store the new one.
        --programsFromCache_;
        storeProgram_[i] = programCache_.has_value();
        programs_[i].Start(name, GLShaderSources::Vertex(p, dialect_),
                           GLShaderSources::Fragment(p, dialect_), storeProgram_[i]);
        std::string error;
        // Finishing straight after starting blocks until the driver is done, because the caller
        // expects a usable program on return.
        if (!programs_[i].Finish(error)) {
            programStages_[i] = ProgramStage::Failed;
            error_ = error;
            ready_ = false;
            return false;
        }
        StoreProgram(p);
    }
    FindUniforms(p);
    return true;
}

// The stage turns Ready together with the lookups, so no program is drawn with before its
// locations are filled in. The same names are asked of each program, and the code that sets values
// skips negative locations.
void GLDevice::FindUniforms(Program p) {
    const size_t i = Index(p);
    programStages_[i] = ProgramStage::Ready;
    const GLProgram& g = programs_[i];
    Uniforms& u = uniforms_[i];
    u.viewProj = g.Uniform("uViewProj");
    u.lightDir = g.Uniform("uLightDir");
    u.lightColor = g.Uniform("uLightColor");
    u.ambient = g.Uniform("uAmbient");
    u.cameraPos = g.Uniform("uCameraPos");
    u.gloss = g.Uniform("uGloss");
    u.lighting = g.Uniform("uLighting");
    u.mainTex = g.Uniform("uMainTex");
    u.deep = g.Uniform("uDeep");
    u.shallow = g.Uniform("uShallow");
    u.time = g.Uniform("uTime");
    u.waveSpeed = g.Uniform("uWaveSpeed");
    u.waveScale = g.Uniform("uWaveScale");
    u.sparkle = g.Uniform("uSparkle");
    u.depth = g.Uniform("uDepth");
    u.shadowTex = g.Uniform("uShadowTex");
    u.invViewProj = g.Uniform("uInvViewProj");
    u.viewport = g.Uniform("uViewport");
    u.color = g.Uniform("uColor");
    u.camRight = g.Uniform("uCamRight");
    u.camUp = g.Uniform("uCamUp");
    u.screen = g.Uniform("uScreen");
    u.sprites = g.Uniform("uSprites");
    u.glyphs = g.Uniform("uGlyphs");
    u.atlasScale = g.Uniform("uAtlasScale");
    u.shadowMap = g.Uniform("uShadowMap");
    u.lightViewProj = g.Uniform("uLightViewProj");
    u.shadowTexel = g.Uniform("uShadowTexel");
    u.horizon = g.Uniform("uHorizon");
    u.zenith = g.Uniform("uZenith");
}

// Needs the context to be current. Names are set to 0 after deletion, so a second call deletes
// none of them twice, and ready_ = false turns later drawing calls into no-ops.
void GLDevice::Release() {
    for (GLProgram& p : programs_)
        p.Release();
    programStages_.fill(ProgramStage::Absent);
    for (GLProgramCache::Entry& e : cachedPrograms_)
        e = {};
    meshes_.Release();
    textures_.Release();
    target_.Release();
    for (GLuint* b :
         {&instanceBuffer_, &decalBuffer_, &particleBuffer_, &uiVertices_, &uiIndices_}) {
        if (*b) glDeleteBuffers(1, b);
        *b = 0;
    }
    if (uiVao_) glDeleteVertexArrays(1, &uiVao_);
    // shadowMapSize_ can keep its old value: CreateShadowMap compares it only while shadowFbo_ is
    // non-zero.
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    shadowFbo_ = 0;
    shadowMapReady_ = false;
    for (GLuint* t : {&spriteAtlas_.id, &glyphAtlas_.id, &shadowMap_}) {
        if (*t) glDeleteTextures(1, t);
        *t = 0;
    }
    uiVao_ = 0;
    // Resetting rows and scale along with the id makes the next SyncAtlas create a new texture and
    // upload all used rows, not just the dirty ones.
    spriteAtlas_ = {};
    glyphAtlas_ = {};
    ready_ = false;
}

// Prepares the target and GL state for one frame. On false the frame must not be drawn; a failed
// build or resize leaves its reason in error_. The statistics are reset first, so a frame that
// fails reports no numbers from the one before.
bool GLDevice::BeginFrame(int width, int height) {
    stats_ = FrameStats{};
    if (!ready_) return false;
    if (programsPending_) {
        std::string error;
        if (!FinishPrograms(error)) {
            error_ = error;
            return false;
        }
    }
    if (!target_.Resize(width, height, samples_)) {
        error_ =
            "cannot create a " + std::to_string(width) + "x" + std::to_string(height) + " frame";
        return false;
    }
    // The first frame is on screen: the programs it did not need are made now.
    if (++frames_ == 2) {
        for (size_t i = 0; i < programs_.size(); ++i) {
            // EnsureProgram also returns false for stages other than Failed, but only a failed
            // build ends the frame.
            if (!EnsureProgram(static_cast<Program>(i)) &&
                programStages_[i] == ProgramStage::Failed)
                return false;
        }
    }
    // Destroyed meshes and textures give their GPU memory back now and then.
    if (frames_ % 60 == 0) {
        meshes_.Sweep();
        textures_.Sweep();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target_.Framebuffer());
    glViewport(0, 0, width, height);
    // glClear obeys the write masks, so a mask left off by earlier drawing would make the next
    // clear do nothing to that buffer.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    stats_.samples = static_cast<uint32_t>(target_.Samples());
    ForgetState();
    // No real program has the name 0, so the next UseProgram is sure to bind its program and send
    // the uniforms again.
    currentProgram_ = 0;
    return true;
}

// Sets the depth mask directly, past the state kept in raster_; DrawScene calls ForgetState before
// it relies on that record. Alpha is cleared to 1 whatever c.a holds, which keeps the picture
// opaque.
void GLDevice::Clear(const Color& c) {
    if (!ready_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, target_.Framebuffer());
    glDepthMask(GL_TRUE);
    glClearColor(c.r, c.g, c.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// The null pointer is a byte offset of 0 into the index buffer of the bound vertex array, so a
// mesh is drawn from its first index. Indices must be 32-bit.
void GLDevice::DrawElementsInstanced(GLsizei indexCount, GLsizei instances) {
    TimedDriverWork([&] {
        glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, instances);
    });
    ++stats_.drawCalls;
}

void GLDevice::DrawElements(GLsizei indexCount) {
    TimedDriverWork([&] { glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr); });
    ++stats_.drawCalls;
}

// Draws three vertices without uploading data for them. A core profile needs some vertex array
// bound for a draw, and the UI's is borrowed for that; a caller that goes on with a mesh has to
// bind its own again.
void GLDevice::DrawScreenTriangle() {
    glBindVertexArray(uiVao_);
    TimedDriverWork([] { glDrawArrays(GL_TRIANGLES, 0, 3); });
    ++stats_.drawCalls;
}

// Skips the GL calls if the mode is already set. That holds only as long as blend changes go
// through here or are followed by ForgetState.
void GLDevice::ApplyBlend(BlendMode mode) {
    if (currentBlend_ == mode) return;
    currentBlend_ = mode;
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // Destination alpha stays opaque so screenshots never come out see-through.
    if (mode == BlendMode::Additive) {
        // The factors zero and one for alpha keep the destination's value, so adding light cannot
        // change it.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        // Colour is weighted by the source's alpha, while alpha itself enters with weight one: a
        // source alpha of 0.25 over 1 gives 0.25 + 1 x 0.75 = 1.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

// Each case names only what differs from RasterState's defaults, and the defaults are the opaque
// pass's state. Changing a default therefore changes the opaque pass and the others that do not
// override it.
GLDevice::RasterState GLDevice::PassState(DrawList::Pass pass) {
    RasterState s;
    switch (pass) {
        case DrawList::Pass::ShadowCaster:
            // Back faces into the map: lit faces then never compare against themselves, and
            // the one-sided ground casts nothing.
            s.cull = Cull::Front;
            // A positive offset stores depths slightly further from the light, which leaves some
            // room before a surface counts as shadowed.
            s.polygonOffset = true;
            s.offsetFactor = 1.0f;
            s.offsetUnits = 2.0f;
            break;
        case DrawList::Pass::Opaque:
            break;
        case DrawList::Pass::Shadow:
            // Blob shadows lie on surfaces already drawn at nearly the same depth. Accepting equal
            // depth and pulling them towards the camera with a negative offset keeps them from
            // flickering, and writing no depth lets overlapping ones blend.
            s.depthFunc = GL_LEQUAL;
            s.depthWrite = false;
            s.polygonOffset = true;
            s.offsetFactor = -1.0f;
            s.offsetUnits = -2.0f;
            break;
        case DrawList::Pass::Decal:
            // Back faces of the volume, unclipped by depth, so it also works from inside.
            s.depthTest = false;
            s.depthWrite = false;
            s.cull = Cull::Front;
            break;
        case DrawList::Pass::Transparent:
            // Blended surfaces are still hidden by the opaque world, but write no depth, so they
            // do not hide blended ones drawn after them.
            s.depthFunc = GL_LEQUAL;
            s.depthWrite = false;
            break;
        case DrawList::Pass::Particles:
            s.depthFunc = GL_LEQUAL;
            s.depthWrite = false;
            s.cull = Cull::None;
            break;
    }
    return s;
}

// Sends only the differences from the state recorded in raster_. After ForgetState the record does
// not count and everything is sent. GL calls that change these settings elsewhere have to
// invalidate the record, or a needed change is skipped here.
void GLDevice::ApplyRaster(const RasterState& want) {
    const bool all = !rasterKnown_;
    RasterState& had = raster_;
    if (all || want.depthTest != had.depthTest)
        want.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    if (all || want.depthFunc != had.depthFunc) glDepthFunc(want.depthFunc);
    if (all || want.depthWrite != had.depthWrite) glDepthMask(want.depthWrite ? GL_TRUE : GL_FALSE);
    if (all || want.cull != had.cull) {
        if (want.cull == Cull::None) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(want.cull == Cull::Front ? GL_FRONT : GL_BACK);
        }
    }
    if (all || want.polygonOffset != had.polygonOffset)
        want.polygonOffset ? glEnable(GL_POLYGON_OFFSET_FILL) : glDisable(GL_POLYGON_OFFSET_FILL);
    // The record also takes over offset values from states with the offset off, which were not
    // sent to GL. Switching the offset on therefore sends the values even if they equal the
    // recorded ones.
    if (want.polygonOffset && (all || !had.polygonOffset || want.offsetFactor != had.offsetFactor ||
                               want.offsetUnits != had.offsetUnits))
        glPolygonOffset(want.offsetFactor, want.offsetUnits);
    had = want;
    rasterKnown_ = true;
}

// Points the per-instance attributes at instance number first by adding first x stride bytes to
// each offset, so the draw call itself can start at instance 0. A mesh's vertex array is shared
// between batches and layouts, so pointers from its previous use must be overwritten or switched
// off.
void GLDevice::BindInstances(GLuint vao, Layout layout, size_t first) {
    glBindVertexArray(vao);
    switch (layout) {
        case Layout::Mesh: {
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
            const size_t stride = sizeof(DrawList::Instance);
            const size_t base = first * stride;
            // One column per slot, 16 bytes (four floats) apart: columns 0 to 3 start at 0, 16, 32
            // and 48. The matrix therefore has to be the first member of the instance.
            for (GLuint c = 0; c < 4; ++c) {
                InstanceAttribute(kSlotModel + c, 4, stride, base + c * 16);
            }
            InstanceAttribute(kSlotColor, 4, stride, base + offsetof(DrawList::Instance, color));
            // If the same mesh was last drawn as a decal, these slots still point into
            // decalBuffer_. Left enabled, they would be fetched with this batch's instance count.
            for (GLuint c = 0; c < 4; ++c)
                glDisableVertexAttribArray(kSlotInverse + c);
            break;
        }
        case Layout::Decal: {
            glBindBuffer(GL_ARRAY_BUFFER, decalBuffer_);
            const size_t stride = sizeof(DrawList::DecalInstance);
            const size_t base = first * stride;
            for (GLuint c = 0; c < 4; ++c) {
                InstanceAttribute(kSlotModel + c, 4, stride, base + c * 16);
                InstanceAttribute(kSlotInverse + c, 4, stride,
                                  base + offsetof(DrawList::DecalInstance, worldToVolume) + c * 16);
            }
            InstanceAttribute(kSlotColor, 4, stride,
                              base + offsetof(DrawList::DecalInstance, tint));
            break;
        }
        case Layout::Particle: {
            glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
            const size_t stride = sizeof(DrawList::ParticleInstance);
            const size_t base = first * stride;
            // Particles have no matrix: the first four floats of the instance go into the first
            // matrix slot and the angle into the second. The other two matrix slots are switched
            // off below.
            InstanceAttribute(kSlotModel, 4, stride, base);
            InstanceAttribute(kSlotModel + 1, 1, stride,
                              base + offsetof(DrawList::ParticleInstance, angle));
            for (GLuint c = 2; c < 4; ++c)
                glDisableVertexAttribArray(kSlotModel + c);
            InstanceAttribute(kSlotColor, 4, stride,
                              base + offsetof(DrawList::ParticleInstance, color));
            for (GLuint c = 0; c < 4; ++c)
                glDisableVertexAttribArray(kSlotInverse + c);
            break;
        }
    }
}

// Binds a program and sends the values that hold for the whole list. These are sent only when the
// program changes, so a new list, or the next frame, has to start with currentProgram_ at 0. False
// means the program cannot be used and the batch must be skipped.
bool GLDevice::UseProgram(Program p, const DrawList& list, float time) {
    if (!EnsureProgram(p)) return false;
    const GLuint id = programs_[Index(p)].Id();
    if (id == currentProgram_) return true;
    currentProgram_ = id;
    glUseProgram(id);
    const Uniforms& u = uniforms_[Index(p)];
    SetMatrix(u.viewProj, list.viewProjection);
    SetVec3(u.lightDir, list.lightDirection.Normalized());
    // Where sun and ambient add up past 1 both are scaled down, so a face turned to the sun
    // shows its albedo and every other face a distinct darker shade, never white.
    const Color& sun = list.lightColor;
    const Color& sky = list.ambientColor;
    // With a sun of (1.0, 0.9, 0.8) and ambient of (0.4, 0.4, 0.5) the largest sum is 1.4, so k is
    // about 0.714 and red becomes 0.714 + 0.286 = 1. One factor for the three channels keeps the
    // hue, and the 1 in the list keeps dim scenes from being brightened.
    const float peak = std::max({sun.r + sky.r, sun.g + sky.g, sun.b + sky.b, 1.0f});
    // An infinite sum would make k zero, and infinity times zero is not a number; such colours are
    // passed on unscaled.
    const float k = std::isfinite(peak) ? 1.0f / peak : 1.0f;
    if (u.lightColor >= 0) glUniform3f(u.lightColor, sun.r * k, sun.g * k, sun.b * k);
    if (u.ambient >= 0) glUniform3f(u.ambient, sky.r * k, sky.g * k, sky.b * k);
    // The texture units are fixed by convention: 0 for the material's texture, 1 for the scene's
    // depth and 2 for the shadow map. The glActiveTexture calls in DrawScene and
    // SetMaterialUniforms use the same numbers.
    if (u.shadowMap >= 0) glUniform1i(u.shadowMap, 2);
    SetMatrix(u.lightViewProj, list.lightViewProjection);
    if (u.shadowTexel >= 0) {
        // The first value is one texel as a share of the map's width: a 1024 map gives 1/1024,
        // about 0.00098.
        glUniform2f(u.shadowTexel, 1.0f / static_cast<float>(list.shadowMapSize),
                    list.shadowTexelWorld);
    }
    SetVec3(u.cameraPos, list.cameraPosition);
    SetVec3(u.camRight, list.cameraRight);
    SetVec3(u.camUp, list.cameraUp);
    if (u.time >= 0) glUniform1f(u.time, time);
    SetMatrix(u.invViewProj, list.inverseViewProjection);
    if (u.viewport >= 0) {
        glUniform2f(u.viewport, static_cast<float>(target_.Width()),
                    static_cast<float>(target_.Height()));
    }
    if (u.mainTex >= 0) glUniform1i(u.mainTex, 0);
    if (u.shadowTex >= 0) glUniform1i(u.shadowTex, 0);
    if (u.depth >= 0) glUniform1i(u.depth, 1);
    return true;
}

// Sets what differs from batch to batch, so it runs for each one, even if UseProgram found the
// program already bound. It has to follow UseProgram, since the values go to the current program.
void GLDevice::SetMaterialUniforms(Program p, const Material& m, bool lit) {
    const Uniforms& u = uniforms_[Index(p)];
    glActiveTexture(GL_TEXTURE0);
    switch (p) {
        case Program::Surface:
        case Program::SurfaceSpecular:
        case Program::SurfaceShadowed:
        case Program::SurfaceShadowedSpecular:
            glBindTexture(GL_TEXTURE_2D, textures_.Get(m.GetTexture("_MainTex"), "white"));
            if (u.gloss >= 0) glUniform1f(u.gloss, m.GetFloat("_Glossiness"));
            if (u.lighting >= 0) glUniform1f(u.lighting, lit ? 1.0f : 0.0f);
            break;
        case Program::Water:
            SetColor(u.deep, m.GetColor("_DeepWater"));
            SetColor(u.shallow, m.GetColor("_ShallowWater"));
            if (u.waveSpeed >= 0) glUniform1f(u.waveSpeed, m.GetFloat("_WaveSpeed"));
            if (u.waveScale >= 0) glUniform1f(u.waveScale, m.GetFloat("_WaveScale"));
            if (u.sparkle >= 0) glUniform1f(u.sparkle, m.GetFloat("_Sparkle"));
            break;
        case Program::Decal:
            glBindTexture(GL_TEXTURE_2D, textures_.Get(m.GetTexture("_ShadowTex"), "blob"));
            break;
        case Program::Particles:
            glBindTexture(GL_TEXTURE_2D, textures_.Get(m.GetTexture("_MainTex"), "circle"));
            SetColor(u.color, m.GetColor("_Color"));
            break;
        // These programs get their values in DrawUI, DrawShadowCasters and DrawSky. Naming them
        // instead of writing a default lets the compiler point out a new program that has no case
        // here.
        case Program::UI:
        case Program::ShadowCaster:
        case Program::Sky:
        case Program::Count:
            break;
    }
}

// Keeps the existing map while the size stays the same and otherwise builds texture and
// framebuffer anew. On failure shadowFbo_ is 0, so the next call tries again. A rebuild leaves
// another framebuffer bound, so the caller has to bind the one it wants.
bool GLDevice::CreateShadowMap(int size) {
    if (shadowFbo_ && shadowMapSize_ == size) return true;
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowMap_) glDeleteTextures(1, &shadowMap_);
    shadowFbo_ = 0;
    shadowMap_ = 0;
    shadowMapSize_ = size;
    glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Compared in the sampler: linear filtering then blends four comparisons (soft edges).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    // The framebuffer has depth and no colour. Without switching colour drawing and reading off,
    // desktop OpenGL would count it as incomplete.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &shadowFbo_);
        shadowFbo_ = 0;
        return false;
    }
    return true;
}

// Fills the shadow map from the light's view. Casters have to stand at the front of the list: the
// first batch decides whether there is a pass, and the loop stops at the first batch of another
// kind. On false shadowMapReady_ stays false and DrawScene picks surface programs without shadows.
bool GLDevice::DrawShadowCasters(const DrawList& list) {
    shadowMapReady_ = false;
    if (!list.shadowMap || list.batches.empty() ||
        list.batches.front().pass != DrawList::Pass::ShadowCaster ||
        !EnsureProgram(Program::ShadowCaster))
        return false;
    if (!CreateShadowMap(list.shadowMapSize)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, list.shadowMapSize, list.shadowMapSize);
    stats_.shadowMapSize = static_cast<uint32_t>(list.shadowMapSize);
    // Comes before the clear because glClear leaves depth alone while depth writes are off.
    ApplyRaster(PassState(DrawList::Pass::ShadowCaster));
    glClear(GL_DEPTH_BUFFER_BIT);
    ApplyBlend(BlendMode::Opaque);
    const GLuint id = programs_[Index(Program::ShadowCaster)].Id();
    // Bound by hand because UseProgram would send the camera's matrix as viewProj, and this pass
    // needs the light's.
    glUseProgram(id);
    currentProgram_ = id;
    SetMatrix(uniforms_[Index(Program::ShadowCaster)].viewProj, list.lightViewProjection);
    for (const DrawList::Batch& b : list.batches) {
        if (b.pass != DrawList::Pass::ShadowCaster) break;
        if (!b.mesh || b.count == 0) continue;
        const GLMeshCache::Entry& mesh = meshes_.Get(*b.mesh);
        if (mesh.indexCount == 0) continue;
        BindInstances(mesh.vao, Layout::Mesh, b.first);
        DrawElementsInstanced(mesh.indexCount, static_cast<GLsizei>(b.count));
        ++stats_.shadowCasterBatches;
    }
    currentProgram_ = 0;
    shadowMapReady_ = true;
    return true;
}

// Fills what the opaque world left uncovered. It changes program, raster state, blending and
// vertex array, so the caller must set its own again afterwards.
void GLDevice::DrawSky(const DrawList& list) {
    if (!EnsureProgram(Program::Sky)) return;
    const GLuint id = programs_[Index(Program::Sky)].Id();
    const Uniforms& u = uniforms_[Index(Program::Sky)];
    glUseProgram(id);
    currentProgram_ = id;
    SetMatrix(u.invViewProj, list.inverseViewProjection);
    SetVec3(u.cameraPos, list.cameraPosition);
    SetColor(u.horizon, list.skyHorizon);
    SetColor(u.zenith, list.skyZenith);
    RasterState sky;  // behind everything drawn so far, writing no depth
    // Equal depth has to pass too: a sky at the cleared far depth would fail a strict less-than
    // test everywhere.
    sky.depthFunc = GL_LEQUAL;
    sky.depthWrite = false;
    sky.cull = Cull::None;
    ApplyRaster(sky);
    ApplyBlend(BlendMode::Opaque);
    DrawScreenTriangle();
}

// Draws one camera's list. It can run several times in a frame: the counters add up, and the clear
// mode decides how much of the earlier picture stays. Batches must come grouped by pass, casters
// first and decals after the opaque world.
void GLDevice::DrawScene(const DrawList& list, float time) {
    if (!ready_) return;
    // The list-wide uniforms are sent only on a program change, so without this reset a second
    // list could be drawn with the first one's camera.
    currentProgram_ = 0;
    ForgetState();
    // All three uploads come before the shadow pass, which already reads its casters from
    // instanceBuffer_.
    Upload(instanceBuffer_, list.instances);
    Upload(decalBuffer_, list.decals);
    Upload(particleBuffer_, list.particles);
    DrawShadowCasters(list);
    // Bound after the shadow pass because that may have replaced the texture. Later binds here use
    // units 0 and 1, so it stays on unit 2 for the whole list. An older map may be bound too;
    // shadowMapReady_ decides whether a program with shadows is chosen.
    if (shadowMap_) {
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, shadowMap_);
    }
    // Leaving the shadow map's framebuffer hands its pass to a software rasteriser's threads.
    TimedDriverWork([&] {
        glBindFramebuffer(GL_FRAMEBUFFER, target_.Framebuffer());
        glViewport(0, 0, target_.Width(), target_.Height());
        ApplyRaster(PassState(DrawList::Pass::Opaque));  // depth writes on for the clear
        switch (list.clear) {
            case DrawList::ClearMode::ColourAndDepth:
                glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            // Keeps the colours already in the target but forgets their depth, so this list is
            // drawn over them.
            case DrawList::ClearMode::DepthOnly:
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case DrawList::ClearMode::Nothing:
                break;
        }
    });

    glFrontFace(GL_CW);
    bool depthReadable = false;
    // Back on the framebuffer with depth, the depth texture unbound from sampling.
    auto LeaveDepthRead = [&](bool& readable) {
        if (!readable) return;
        glActiveTexture(GL_TEXTURE1);
        // Sampling a texture while drawing into it is undefined in OpenGL, so the depth texture
        // leaves its unit before the framebuffer with depth comes back.
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, target_.Framebuffer());
        readable = false;
    };
    bool skyDrawn = !list.sky;
    bool handedOver = false, drawnBefore = false;
    std::optional<DrawList::Pass> pass;  // the one whose state is set
    for (const DrawList::Batch& b : list.batches) {
        if (b.pass == DrawList::Pass::ShadowCaster) continue;
        // After the opaque world, before anything that blends over it or reads its depth.
        if (!skyDrawn && b.pass != DrawList::Pass::Opaque && b.pass != DrawList::Pass::Shadow) {
            DrawSky(list);
            skyDrawn = true;
            // DrawSky has set its own raster state, so an empty pass makes the batch below set the
            // state for its pass.
            pass.reset();
        }
        if (!b.mesh || !b.material || b.count == 0) continue;
        const GLMeshCache::Entry& mesh = meshes_.Get(*b.mesh);
        if (mesh.indexCount == 0) continue;
        // An empty optional differs from every pass, so the first batch drawn also gets its state
        // here.
        if (pass != b.pass) {
            pass = b.pass;
            if (b.pass == DrawList::Pass::Decal && !depthReadable) {
                // Colour only from here until the transparent pass: the depth is read.
                TimedDriverWork([this] { target_.ResolveDepth(); });
                glBindFramebuffer(GL_FRAMEBUFFER, target_.ColourOnlyFramebuffer());
                depthReadable = true;
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, target_.DepthTexture());
            }
            // These passes test against depth, so they need the framebuffer that has it. They are
            // the only ones that switch back inside the loop; an opaque batch placed after decals
            // would be drawn without depth.
            if (b.pass == DrawList::Pass::Transparent || b.pass == DrawList::Pass::Particles)
                LeaveDepthRead(depthReadable);
            ApplyRaster(PassState(b.pass));
        }
        const Material& mat = *b.material;
        Program program = ProgramFor(mat);
        Layout layout = Layout::Mesh;
        // The pass has the last word over the shader's name, because the instance layout depends
        // on it. An opaque or transparent batch with a decal or particle material carries plain
        // mesh instances, so it is drawn with Surface instead.
        switch (b.pass) {
            case DrawList::Pass::ShadowCaster:
            case DrawList::Pass::Opaque:
                ApplyBlend(BlendMode::Opaque);
                if (program == Program::Decal || program == Program::Particles)
                    program = Program::Surface;
                break;
            case DrawList::Pass::Shadow:
                ApplyBlend(BlendMode::Alpha);
                program = Program::Surface;
                break;
            case DrawList::Pass::Decal:
                ApplyBlend(BlendMode::Alpha);
                program = Program::Decal;
                layout = Layout::Decal;
                break;
            case DrawList::Pass::Transparent:
                ApplyBlend(mat.EffectiveBlend());
                if (program == Program::Decal || program == Program::Particles)
                    program = Program::Surface;
                break;
            case DrawList::Pass::Particles:
                ApplyBlend(mat.Shader().blend == BlendMode::Additive ? BlendMode::Additive
                                                                     : BlendMode::Alpha);
                program = Program::Particles;
                layout = Layout::Particle;
                break;
        }
        const bool lit = mat.Shader().name != "Unlit";
        // Lit surfaces move to a variant chosen by two flags: whether this list's shadow map was
        // drawn, and whether glossiness is above 0. Unlit materials and blob shadows stay with the
        // plain program.
        if (program == Program::Surface && b.pass != DrawList::Pass::Shadow && lit) {
            program = GLShaderSources::Surface(list.shadowMap && shadowMapReady_,
                                               mat.GetFloat("_Glossiness") > 0.0f);
        }
        // Skips this batch alone. If the program failed to build, ready_ is now false as well and
        // the next BeginFrame refuses the frame.
        if (!UseProgram(program, list, time)) continue;
        if (b.pass == DrawList::Pass::Shadow) {
            // Blob shadows use the plain Surface program, as the variant choice above leaves them
            // out, so its uniform set is the right one. Their look comes from the built-in
            // texture, without gloss or lighting, and not from the batch's material.
            const Uniforms& u = uniforms_[Index(Program::Surface)];
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, textures_.Builtin("blob"));
            if (u.gloss >= 0) glUniform1f(u.gloss, 0.0f);
            if (u.lighting >= 0) glUniform1f(u.lighting, 0.0f);
        } else {
            SetMaterialUniforms(program, mat, lit);
        }
        BindInstances(mesh.vao, layout, b.first);
        // The opaque batches come simplest first: a software rasteriser's threads shade the
        // large plain surfaces drawn so far while this thread sets up the detailed ones.
        if (software_ && !handedOver && b.pass == DrawList::Pass::Opaque && drawnBefore &&
            static_cast<uint64_t>(mesh.indexCount / 3) * b.count >= kHandOverTriangles) {
            // Happens at most once per list, and not before something was drawn. A mesh of 600
            // indices has 200 triangles: 11 instances make 2200 and reach the limit of 2048, while
            // 10 make 2000 and do not.
            TimedDriverWork([] { glFlush(); });
            handedOver = true;
        }
        drawnBefore = true;
        DrawElementsInstanced(mesh.indexCount, static_cast<GLsizei>(b.count));
        ++stats_.batches;
        stats_.instances += b.count;
        stats_.triangles += static_cast<uint64_t>(mesh.indexCount / 3) * b.count;
        if (b.crowd) ++stats_.crowdDrawCalls;
    }
    // Matters when decals were the last batches: the loop ends with the colour-only framebuffer
    // bound, and whatever is drawn next expects depth.
    LeaveDepthRead(depthReadable);
    // Reached when the list had no batch that comes after the sky, for example only opaque ones or
    // none.
    if (!skyDrawn) DrawSky(list);
    stats_.culled += list.culled;
    ApplyRaster(PassState(DrawList::Pass::Opaque));  // what the next camera and the UI expect
    glBindVertexArray(0);
}

// Gives the height the GPU texture needs for the rows in use. The result does not go below
// kMinAtlasRows unless the atlas itself is smaller, so an empty atlas still gets a valid texture.
int GLDevice::AtlasTextureRows(int height, int usedRows) {
    // Only a power-of-two share of a power-of-two atlas: its v then scales exactly.
    if (height <= 0 || (height & (height - 1)) != 0) return height;
    // The packer's padding above the last used row stays inside, so filtering past that
    // row's top reads the same empty texels as in the whole atlas.
    const int needed = std::min(height, usedRows + kAtlasSlackRows);
    // Doubling keeps the result a power of two. With a start of 256 and an atlas 2048 high, 300
    // needed rows give 512 and 1500 give 2048, the full height.
    int rows = std::min(height, kMinAtlasRows);
    while (rows < needed)
        rows *= 2;
    return rows;
}

// Brings the GPU copy of one atlas up to date. Normally just the dirty rows are uploaded; a
// missing or too short texture is allocated and gets every used row. The texture grows but does
// not shrink, and without pixels or with an empty size nothing happens.
void GLDevice::SyncAtlas(UIAtlas& atlas, const AtlasImage& img, GLenum internal, GLenum format,
                         int bytes) {
    if (!img.pixels || img.width <= 0 || img.height <= 0) return;
    // GL assumes rows padded to four bytes by default. Glyph rows hold one byte per pixel, so a
    // width that is not a multiple of four would come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int y0 = std::max(0, img.dirtyBegin), y1 = std::min(img.height, img.dirtyEnd);
    const int rows = AtlasTextureRows(img.height, img.usedRows);
    if (!atlas.id || rows > atlas.rows) {
        // The texture holds the rows in use (rounded up): the driver clears and keeps only
        // those, and a taller one is made as the atlas fills.
        if (!atlas.id) {
            glGenTextures(1, &atlas.id);
            glBindTexture(GL_TEXTURE_2D, atlas.id);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        glBindTexture(GL_TEXTURE_2D, atlas.id);
        glTexImage2D(GL_TEXTURE_2D, 0, internal, img.width, rows, 0, format, GL_UNSIGNED_BYTE,
                     nullptr);
        atlas.rows = rows;
        // Texture coordinates are made for the full atlas and stretched by this factor. With 2048
        // rows in the atlas and 512 in the texture it is 4: row 256 has v = 0.125 in the atlas and
        // 0.5 in the texture.
        atlas.scale = static_cast<float>(img.height) / static_cast<float>(rows);
        // A new texture gets every row drawn so far.
        y0 = 0;
        y1 = std::min(rows, img.usedRows);
    }
    // The dirty range refers to the full atlas and may reach past the shorter texture, where an
    // upload would be a GL error. A range that is empty after this ends the call.
    y1 = std::min(y1, atlas.rows);
    if (y1 <= y0) return;
    glBindTexture(GL_TEXTURE_2D, atlas.id);
    // Skips the rows below y0: with y0 = 10, a width of 1024 and 4 bytes per pixel, that is 40960
    // bytes. Casting first makes the whole product size_t, so it cannot overflow int.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, img.width, y1 - y0, format, GL_UNSIGNED_BYTE,
                    img.pixels + static_cast<size_t>(y0) * img.width * bytes);
}

void GLDevice::SetUIAtlases(const AtlasImage& sprites, const AtlasImage& glyphs) {
    if (!ready_) return;
    // The byte count has to fit the format: SyncAtlas finds the first row with the count, while GL
    // reads the pixels by the format.
    SyncAtlas(spriteAtlas_, sprites, GL_RGBA8, GL_RGBA, 4);
    SyncAtlas(glyphAtlas_, glyphs, GL_R8, GL_RED, 1);
}

// Draws over the scene in the same target, so it has to come after DrawScene and before EndFrame.
// An empty list returns before EnsureProgram, so a frame without UI does not load the UI program
// here.
void GLDevice::DrawUI(const UIDrawList& ui) {
    if (!ready_ || ui.Empty() || !EnsureProgram(Program::UI)) return;
    glBindFramebuffer(GL_FRAMEBUFFER, target_.Framebuffer());
    glViewport(0, 0, target_.Width(), target_.Height());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // The calls above changed depth and culling without ApplyRaster, so the recorded state no
    // longer fits. ApplyBlend comes after this, as its own record would otherwise be lost too.
    ForgetState();
    ApplyBlend(BlendMode::Alpha);
    const GLProgram& prog = programs_[Index(Program::UI)];
    const Uniforms& u = uniforms_[Index(Program::UI)];
    glUseProgram(prog.Id());
    currentProgram_ = prog.Id();
    if (u.screen >= 0) {
        glUniform2f(u.screen, static_cast<float>(target_.Width()),
                    static_cast<float>(target_.Height()));
    }
    if (u.sprites >= 0) glUniform1i(u.sprites, 0);
    if (u.glyphs >= 0) glUniform1i(u.glyphs, 1);
    if (u.atlasScale >= 0) {
        glUniform2f(u.atlasScale, spriteAtlas_.id ? spriteAtlas_.scale : 1.0f,
                    glyphAtlas_.id ? glyphAtlas_.scale : 1.0f);
    }
    glActiveTexture(GL_TEXTURE0);
    // Without a sprite atlas, white leaves the vertex colour as it is. For glyphs black is used,
    // whose red channel, the one glyph pixels are kept in, is 0.
    glBindTexture(GL_TEXTURE_2D, spriteAtlas_.id ? spriteAtlas_.id : textures_.Builtin("white"));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphAtlas_.id ? glyphAtlas_.id : textures_.Builtin("black"));
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(ui.vertices.size() * sizeof(UIDrawList::Vertex)),
                 ui.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(ui.indices.size() * sizeof(uint32_t)), ui.indices.data(),
                 GL_STREAM_DRAW);
    DrawElements(static_cast<GLsizei>(ui.indices.size()));
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    // Depth writes go back on so that a later glClear reaches the depth buffer.
    glDepthMask(GL_TRUE);
}

// Has to follow the last draw of the frame and precede BlitToDefault and ReadPixels, which read
// the resolved picture and not the framebuffer drawn into.
void GLDevice::EndFrame() {
    if (!ready_ || !target_.Framebuffer()) return;
    TimedDriverWork([this] { target_.ResolveColour(); });
}

// Copies the resolved frame to the window's framebuffer. It borrows the UI's program, vertex array
// and buffers; DrawUI uploads its own data each time, so overwriting them does no harm.
void GLDevice::BlitToDefault(int width, int height) {
    if (!ready_ || !target_.Framebuffer() || !EnsureProgram(Program::UI)) return;
    // One opaque triangle of the UI's program textured with the frame, texel for texel: a
    // software rasteriser then builds no shaders for the copy (glBlitFramebuffer makes its
    // own blit shader, a copy program its own vertex and setup stages), only the UI's
    // shader for another target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    ForgetState();
    // Blending was switched off directly, so its record is set by hand. This must come after
    // ForgetState, which would drop it again.
    currentBlend_ = BlendMode::Opaque;
    const GLProgram& prog = programs_[Index(Program::UI)];
    const Uniforms& u = uniforms_[Index(Program::UI)];
    glUseProgram(prog.Id());
    currentProgram_ = prog.Id();
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    if (u.screen >= 0) glUniform2f(u.screen, w, h);
    if (u.sprites >= 0) glUniform1i(u.sprites, 0);
    if (u.glyphs >= 0) glUniform1i(u.glyphs, 1);
    // The frame fills its whole texture, so the atlas scales a previous DrawUI may have left in
    // the program must go back to 1.
    if (u.atlasScale >= 0) glUniform2f(u.atlasScale, 1.0f, 1.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target_.ColourTexture());
    glActiveTexture(GL_TEXTURE1);
    // The program declares both samplers, so unit 1 gets a proper texture even though these
    // corners do not sample glyphs.
    glBindTexture(GL_TEXTURE_2D, glyphAtlas_.id ? glyphAtlas_.id : textures_.Builtin("black"));
    // Twice the screen's size, so the screen is the triangle's corner and its texture
    // coordinates run 0..1 across it.
    UIDrawList::Vertex corners[3];
    // For a window of 800 x 600 the corners are (0, 0), (1600, 0) and (0, 1200). The window's far
    // corner (800, 600) lies halfway along the long edge, where u and v are both 1.
    corners[1].x = 2.0f * w;
    corners[1].u = 2.0f;
    corners[2].y = 2.0f * h;
    corners[2].v = 2.0f;
    // The mode keeps its default 0, sprite, so the colour comes from unit 0, where the frame is
    // bound. White multiplies it by one.
    for (UIDrawList::Vertex& c : corners)
        c.color = Color::White();
    const uint32_t indices[3] = {0, 1, 2};
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STREAM_DRAW);
    DrawElements(3);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    // Later drawing expects the offscreen target and would otherwise land in the window.
    glBindFramebuffer(GL_FRAMEBUFFER, target_.Framebuffer());
}

// Runs the callback right away with the window's framebuffer bound, so things can be drawn on top
// of the copied frame; BlitToDefault has to come first, or its copy covers them. The callback may
// change blend and raster state freely, since the record is dropped afterwards.
void GLDevice::DrawOverDefault(int width, int height, const std::function<void()>& draw) {
    if (!ready_ || !target_.Framebuffer()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    draw();
    glBindFramebuffer(GL_FRAMEBUFFER, target_.Framebuffer());
    ForgetState();
}

// Returns the resolved frame as four bytes per pixel, bottom row first as OpenGL stores it, so a
// format that starts at the top has to flip it. An early false leaves the three outputs unchanged.
bool GLDevice::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!ready_ || !target_.Framebuffer()) return false;
    width = target_.Width();
    height = target_.Height();
    // The casts make the product size_t before it can overflow int; 1920 x 1080 x 4 is 8294400
    // bytes.
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.ResolvedFramebuffer());
    // Rows are packed without padding, which the size computed above relies on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return glGetError() == GL_NO_ERROR;
}

}  // namespace platform
