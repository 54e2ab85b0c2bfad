/*
 * Builds the built-in shader programs in a real OpenGL ES 3 context and checks how a failed build
 * is reported. EsContext sets up a display, then the API, then a context, and records the first
 * step that fails; a test skips with that reason when Ok is false. GLProgram calls need the
 * context current, so each test creates it first.
 */
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/render/gl/GLProgram.h"
#include "platform/render/gl/GLShaderSources.h"

namespace {

using platform::GLProgram;
using platform::GLShaderSources;

// Phones run GLSL ES 3.00: every built-in program must compile and link there too, from
// the same bodies the desktop uses. Mesa gives a GLES 3 context on the surfaceless platform.
class EsContext {
public:
    EsContext() {
        display_ =
            eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) {
            why_ = "no surfaceless EGL display";
            // Resetting the display tells the destructor that nothing was initialized, so it
            // leaves EGL alone. The later failures keep the display, because it must still be
            // terminated.
            display_ = EGL_NO_DISPLAY;
            return;
        }
        if (!eglBindAPI(EGL_OPENGL_ES_API)) {
            why_ = "EGL cannot bind OpenGL ES";
            return;
        }
        const EGLint attribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                  EGL_NONE};
        context_ = eglCreateContext(display_, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attribs);
        if (context_ == EGL_NO_CONTEXT ||
            !eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
            why_ = "no OpenGL ES 3.0 context";
            return;
        }
        ok_ = true;
    }
    ~EsContext() {
        if (display_ == EGL_NO_DISPLAY) return;
        // The context is unbound before it is destroyed, since EGL defers destruction of a current
        // context. Binding the desktop API at the end undoes the ES binding, which is thread state
        // and would otherwise affect later tests.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
        eglTerminate(display_);
        eglBindAPI(EGL_OPENGL_API);
    }
    bool Ok() const { return ok_; }
    const std::string& Why() const { return why_; }

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    bool ok_ = false;
    std::string why_;
};

TEST(ShaderDialect, EveryProgramBuildsAsGlslEs300) {
    EsContext es;
    if (!es.Ok()) GTEST_SKIP() << "cannot check GLSL ES here: " << es.Why();
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version.find("OpenGL ES 3"), std::string::npos) << version;
    for (int i = 0; i < static_cast<int>(GLShaderSources::Program::Count); ++i) {
        const auto p = static_cast<GLShaderSources::Program>(i);
        SCOPED_TRACE(GLShaderSources::Name(p));
        GLProgram program;
        std::string error;
        EXPECT_TRUE(program.Build(
            GLShaderSources::Name(p), GLShaderSources::Vertex(p, GLShaderSources::Dialect::Es300),
            GLShaderSources::Fragment(p, GLShaderSources::Dialect::Es300), error))
            << error;
        // GL objects have to go while their context is still current; es was declared first, so it
        // outlives the program.
        program.Release();
    }
}

TEST(ShaderDialect, CompileErrorsNameTheStage) {
    EsContext es;
    if (!es.Ok()) GTEST_SKIP() << "no OpenGL ES context here: " << es.Why();
    GLProgram program;
    std::string error;
    // The vertex source is valid and the fragment source calls an undeclared function, so the
    // message must blame the fragment stage, prefixed with the program's name.
    EXPECT_FALSE(program.Build("broken",
                               "#version 300 es\nvoid main() { gl_Position = vec4(0.0); }",
                               "#version 300 es\nvoid main() { nope(); }", error));
    EXPECT_NE(error.find("broken fragment shader"), std::string::npos) << error;
    EXPECT_EQ(program.Id(), 0u);
}

}  // namespace
