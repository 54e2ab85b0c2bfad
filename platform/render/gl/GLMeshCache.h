#pragma once

#include "platform/render/gl/GLApi.h"

#include <cstdint>
#include <unordered_map>

namespace platform {

class Mesh;

/// GPU copies of meshes: one vertex array per mesh with positions, normals and uvs in
/// slots 0..2 and its index buffer. Re-uploaded when the mesh's version changes; entries of
/// meshes that no longer exist are freed by Sweep().
class GLMeshCache {
public:
    /// One uploaded mesh: its vertex array, buffers, index count and the versions seen.
    struct Entry {
        GLuint vao = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei indexCount = 0;
        uint32_t version = 0;
        uint32_t generation = 0;
    };

    /// The GPU copy of `mesh`, uploaded now if missing or stale.
    const Entry& Get(const Mesh& mesh);
    /// Frees the copies of destroyed meshes.
    void Sweep();
    /// Frees everything (the context must be current).
    void Release();
    /// Meshes held.
    size_t Size() const { return entries_.size(); }

private:
    static void Upload(const Mesh& mesh, Entry& e);
    static void Free(Entry& e);
    std::unordered_map<uint32_t, Entry> entries_;
};

}  // namespace platform
