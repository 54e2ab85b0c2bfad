#pragma once

#include "platform/render/gl/GLApi.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// A linked GLSL program. Compile and link errors come back as text naming the stage.
class GLProgram {
public:
    GLProgram() = default;
    ~GLProgram();
    GLProgram(const GLProgram&) = delete;
    GLProgram& operator=(const GLProgram&) = delete;

    /// Compiles and links; false with `error` filled ("<name> fragment shader: ...").
    bool Build(std::string_view name, const std::string& vertex, const std::string& fragment,
               std::string& error);
    /// Hands compiling and linking to the driver without waiting for the result, so drivers
    /// that compile on their own threads work while the caller goes on. Finish() collects it.
    /// `keepBinary` asks the driver to keep the linked binary for Binary().
    void Start(std::string_view name, const std::string& vertex, const std::string& fragment,
               bool keepBinary = false);
    /// Links from a binary an earlier run stored; false (and nothing built) when the driver
    /// refuses it, e.g. after a driver update.
    bool Load(std::string_view name, uint32_t format, const std::vector<uint8_t>& bytes);
    /// The linked program's binary; false when the driver offers none.
    bool Binary(uint32_t& format, std::vector<uint8_t>& bytes) const;
    /// Waits for a Start()ed build; false with `error` as for Build().
    bool Finish(std::string& error);
    /// The program object (0 before a successful Build).
    GLuint Id() const { return program_; }
    /// Location of a uniform, -1 when the program has none of that name.
    GLint Uniform(const char* name) const;
    /// Deletes the GL object (the context must be current).
    void Release();

private:
    std::string name_;
    GLuint program_ = 0;
    GLuint vertex_ = 0;
    GLuint fragment_ = 0;
};

}  // namespace platform
