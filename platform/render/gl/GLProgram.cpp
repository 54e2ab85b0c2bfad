/*
 * Turns GLSL sources or a stored binary into a linked program object. Start() issues the compiles
 * and the link without asking how they went, since a status query can make the caller wait for the
 * driver; Finish() does the asking and drops the shaders. Load() takes a binary instead and leaves
 * both shader names at 0, which is how Finish() knows there is nothing to check. After any failure
 * program_ is 0.
 */
#include "platform/render/gl/GLProgram.h"

#include <vector>

namespace platform {

namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The length GL reports counts the terminating null, so 1 means an empty log just as 0 does.
    if (length <= 1) return "no log";
    std::vector<char> text(static_cast<size_t>(length));
    if (program) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return std::string(text.data());
}

}  // namespace

// Deletes no GL objects: the owner calls Release() first, while the context is still current.
GLProgram::~GLProgram() = default;

bool GLProgram::Build(std::string_view name, const std::string& vertex, const std::string& fragment,
                      std::string& error) {
    Start(name, vertex, fragment);
    return Finish(error);
}

void GLProgram::Start(std::string_view name, const std::string& vertex, const std::string& fragment,
                      [[maybe_unused]] bool keepBinary) {
    // Frees an earlier build or one still pending, so the same object can be started again.
    Release();
    name_ = std::string(name);
    auto compile = [](GLenum stage, const std::string& source) {
        const GLuint shader = glCreateShader(stage);
        const char* text = source.c_str();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        return shader;
    };
    vertex_ = compile(GL_VERTEX_SHADER, vertex);
    fragment_ = compile(GL_FRAGMENT_SHADER, fragment);
    program_ = glCreateProgram();
    glAttachShader(program_, vertex_);
    glAttachShader(program_, fragment_);
#ifndef __EMSCRIPTEN__
    // The hint has to be set before the link, because it takes effect at the next glLinkProgram.
    if (keepBinary) glProgramParameteri(program_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
    glLinkProgram(program_);
}

bool GLProgram::Load([[maybe_unused]] std::string_view name, [[maybe_unused]] uint32_t format,
                     [[maybe_unused]] const std::vector<uint8_t>& bytes) {
    Release();
#ifdef __EMSCRIPTEN__
    return false;
#else
    name_ = std::string(name);
    program_ = glCreateProgram();
    glProgramBinary(program_, format, bytes.data(), static_cast<GLsizei>(bytes.size()));
    GLint ok = GL_FALSE;
    // glProgramBinary stands in for a link, so the link status tells whether the driver accepted
    // the bytes.
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    // A refused binary may leave an error behind; it must not look like a later call's.
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    if (ok != GL_TRUE) Release();
    return program_ != 0;
#endif
}

// The outputs count only when this returns true: `bytes` is resized before the driver's copy is
// known to have worked.
bool GLProgram::Binary([[maybe_unused]] uint32_t& format,
                       [[maybe_unused]] std::vector<uint8_t>& bytes) const {
#ifdef __EMSCRIPTEN__
    return false;
#else
    if (!program_) return false;
    GLint length = 0;
    glGetProgramiv(program_, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return false;
    bytes.resize(static_cast<size_t>(length));
    GLsizei written = 0;
    GLenum got = 0;
    glGetProgramBinary(program_, length, &written, &got, bytes.data());
    if (written <= 0) return false;
    // The copy may be shorter than the length announced, so the unused tail is cut off.
    bytes.resize(static_cast<size_t>(written));
    format = got;
    return true;
#endif
}

// Can be called again: after a success the shader names are 0 and it returns true at once, after a
// failure it reports that nothing was built.
bool GLProgram::Finish(std::string& error) {
    if (!program_) {
        error = name_ + ": nothing was built";
        return false;
    }
    // Loaded from a binary: linked already.
    if (!vertex_ && !fragment_) return true;
    GLint ok = GL_FALSE;
    bool good = true;
    glGetShaderiv(vertex_, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = name_ + " vertex shader: " + InfoLog(vertex_, false);
        good = false;
    }
    // Stops at the first stage that failed, because a broken shader also fails the link and that
    // log would hide the cause.
    if (good) {
        glGetShaderiv(fragment_, GL_COMPILE_STATUS, &ok);
        if (ok != GL_TRUE) {
            error = name_ + " fragment shader: " + InfoLog(fragment_, false);
            good = false;
        }
    }
    if (good) {
        glGetProgramiv(program_, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            error = name_ + " program link: " + InfoLog(program_, true);
            good = false;
        }
    }
    glDeleteShader(vertex_);
    glDeleteShader(fragment_);
    vertex_ = fragment_ = 0;
    if (!good) {
        glDeleteProgram(program_);
        program_ = 0;
    }
    return good;
}

GLint GLProgram::Uniform(const char* name) const {
    return program_ ? glGetUniformLocation(program_, name) : -1;
}

// Zeroing the names makes a second call do nothing.
void GLProgram::Release() {
    if (vertex_) glDeleteShader(vertex_);
    if (fragment_) glDeleteShader(fragment_);
    if (program_) glDeleteProgram(program_);
    program_ = vertex_ = fragment_ = 0;
}

}  // namespace platform
