/*
 * Keeps one GL texture per engine texture and per generated built-in, uploading on first use and
 * again when the source has changed. Get finds its entry by object index and checks generation and
 * version; Builtin looks up by name; both upload through UploadRgba. Sweep drops entries whose
 * texture is gone, and Release empties both maps, after which the next lookup uploads afresh.
 * Every method that reaches GL needs the context to be current.
 */
#include "platform/render/gl/GLTextureCache.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/BuiltinTextures.h"
#include "platform/render/Texture.h"

namespace platform {

// Creates the texture object only when id is 0 and otherwise refills the existing one, so its name
// stays the same. The texture is left bound on the active unit.
void GLTextureCache::UploadRgba(GLuint& id, int width, int height, const uint8_t* rgba, bool repeat,
                                bool smooth, bool mipmaps) {
    if (!id) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (mipmaps) {
        // Box-filtered on the CPU: the driver's own mipmap path may compile a blit shader,
        // which costs a software rasteriser a noticeable part of the start-up. Each level is
        // read from the one above it where that lies, and written whole, so nothing is
        // copied or cleared first.
        std::unique_ptr<uint8_t[]> above, next;
        const uint8_t* level = rgba;
        int w = width, h = height;
        // Halves each side, rounding down, until both are 1: 5x3 gives 2x1, then 1x1. The chain
        // has to reach 1x1, or a mipmapped filter would treat the texture as incomplete.
        for (GLint lod = 1; w > 1 || h > 1; ++lod) {
            const int nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
            next.reset(new uint8_t[static_cast<size_t>(nw) * nh * 4]);
            for (int y = 0; y < nh; ++y) {
                // The clamp matters once a side has shrunk to 1: the second row would be past the
                // end, so the only row is read twice.
                const int y0 = std::min(y * 2, h - 1), y1 = std::min(y * 2 + 1, h - 1);
                for (int x = 0; x < nw; ++x) {
                    const int x0 = std::min(x * 2, w - 1), x1 = std::min(x * 2 + 1, w - 1);
                    const auto at = [&](int xx, int yy, int c) {
                        return static_cast<int>(level[(static_cast<size_t>(yy) * w + xx) * 4 + c]);
                    };
                    for (int c = 0; c < 4; ++c) {
                        // Adding 2 before dividing rounds to nearest: 0, 0, 255, 255 gives 512 / 4
                        // = 128.
                        next[(static_cast<size_t>(y) * nw + x) * 4 + c] = static_cast<uint8_t>(
                            (at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c) + 2) /
                            4);
                    }
                }
            }
            glTexImage2D(GL_TEXTURE_2D, lod, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         next.get());
            // The finished level becomes the source of the next one, so level must be pointed at
            // it before the older buffer is freed by the next reset.
            above.swap(next);
            level = above.get();
            w = nw;
            h = nh;
        }
    }
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    smooth ? (mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
}

GLuint GLTextureCache::Builtin(std::string_view name) {
    auto it = builtins_.find(name);
    if (it != builtins_.end()) return it->second;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!BuiltinTextures::Generate(name, w, h, rgba)) {
        // The test for "white" ends the recursion if even that cannot be generated; the result is
        // then 0.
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
    // Object indices are reused, so an equal index with another generation is a different texture,
    // and its old copy is deleted first.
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
        // Index and stored generation together name the exact object the copy was made from, so a
        // newer object in the same slot does not keep it alive.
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
