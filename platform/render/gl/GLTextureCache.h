#pragma once

#include "platform/render/gl/GLApi.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

class Texture;

/// GPU copies of textures (RGBA8, mipmapped) plus the generated built-ins shaders fall
/// back to. Re-uploaded when a texture's version changes; copies of destroyed textures are
/// freed by Sweep().
class GLTextureCache {
public:
    /// The GPU copy of `texture`; `fallback` ("white", "blob", "circle") when it is null or
    /// has no pixels.
    GLuint Get(const Texture* texture, std::string_view fallback);
    /// A generated built-in by name ("white" for unknown names).
    GLuint Builtin(std::string_view name);
    /// Frees the copies of destroyed textures.
    void Sweep();
    /// Frees everything (the context must be current).
    void Release();

    /// Uploads RGBA8 pixels into a new or existing texture object.
    static void UploadRgba(GLuint& id, int width, int height, const uint8_t* rgba, bool repeat,
                           bool smooth, bool mipmaps = true);

private:
    struct Entry {
        GLuint id = 0;
        uint32_t version = 0;
        uint32_t generation = 0;
    };
    std::unordered_map<uint32_t, Entry> entries_;
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, GLuint, NameHash, std::equal_to<>> builtins_;
};

}  // namespace platform
