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
    if (length <= 1) return "no log";
    std::vector<char> text(static_cast<size_t>(length));
    if (program) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return std::string(text.data());
}

GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLProgram::~GLProgram() = default;

bool GLProgram::Build(std::string_view name, const std::string& vertex, const std::string& fragment,
                      std::string& error) {
    std::string log;
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, log);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, log);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string(name) + " program link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    Release();
    program_ = program;
    return true;
}

GLint GLProgram::Uniform(const char* name) const {
    return program_ ? glGetUniformLocation(program_, name) : -1;
}

void GLProgram::Release() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
}

}  // namespace platform
