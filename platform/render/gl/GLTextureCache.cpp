#include "platform/render/gl/GLTextureCache.h"

#include <vector>

#include "platform/core/Object.h"
#include "platform/render/BuiltinTextures.h"
#include "platform/render/Texture.h"

namespace platform {

void GLTextureCache::UploadRgba(GLuint& id, int width, int height, const uint8_t* rgba, bool repeat,
                                bool smooth, bool mipmaps) {
    if (!id) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    smooth ? (mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
}

GLuint GLTextureCache::Builtin(std::string_view name) {
    auto it = builtins_.find(std::string(name));
    if (it != builtins_.end()) return it->second;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!BuiltinTextures::Generate(name, w, h, rgba)) {
        if (name != "white") return Builtin("white");
        return 0;
    }
    GLuint id = 0;
    // Soft shapes must not bleed across their edges.
    UploadRgba(id, w, h, rgba.data(), name == "white" || name == "checker", true);
    builtins_.emplace(std::string(name), id);
    return id;
}

GLuint GLTextureCache::Get(const Texture* texture, std::string_view fallback) {
    if (!texture || texture->Width() == 0) return Builtin(fallback);
    Entry& e = entries_[texture->Id().index];
    if (e.id && e.generation != texture->Id().generation) {
        glDeleteTextures(1, &e.id);
        e = Entry{};
    }
    if (!e.id || e.version != texture->Version()) {
        UploadRgba(e.id, texture->Width(), texture->Height(), texture->Pixels().data(),
                   texture->wrapMode == Texture::WrapMode::REPEAT,
                   texture->filterMode == Texture::FilterMode::BILINEAR);
        e.version = texture->Version();
        e.generation = texture->Id().generation;
    }
    return e.id;
}

void GLTextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!Object::Resolve(ObjectId{it->first, it->second.generation})) {
            if (it->second.id) glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GLTextureCache::Release() {
    for (auto& [k, e] : entries_) {
        if (e.id) glDeleteTextures(1, &e.id);
    }
    entries_.clear();
    for (auto& [k, id] : builtins_)
        glDeleteTextures(1, &id);
    builtins_.clear();
}

}  // namespace platform
