/*
 * Keeps one vertex array with its two buffers per mesh slot and brings it up to date when the mesh
 * is asked for. Get() finds the entry by slot index, uses the generation to tell whether the slot
 * has changed hands and the version to tell whether the contents have changed, and calls Upload()
 * only if needed. Sweep() and Release() give the GL objects back, after which references from
 * Get() to the erased entries are dead.
 */
#include "platform/render/gl/GLMeshCache.h"

#include <cstring>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/Mesh.h"

namespace platform {

void GLMeshCache::Upload(const Mesh& mesh, Entry& e) {
    // A newer version of the same mesh refills the existing objects, so their ids stay the same.
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vertices);
        glGenBuffers(1, &e.indices);
    }
    // Interleaved: position (3), normal (3), uv (2).
    const size_t n = mesh.vertices.size();
    // The vertex count sizes everything: normals and uv must hold at least as many elements, as
    // they are read without a check.
    std::vector<float> data(n * 8);
    for (size_t i = 0; i < n; ++i) {
        float* v = &data[i * 8];
        v[0] = mesh.vertices[i].x;
        v[1] = mesh.vertices[i].y;
        v[2] = mesh.vertices[i].z;
        v[3] = mesh.normals[i].x;
        v[4] = mesh.normals[i].y;
        v[5] = mesh.normals[i].z;
        v[6] = mesh.uv[i].x;
        v[7] = mesh.uv[i].y;
    }
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    // 32 bytes per vertex, with the normal at byte 12 and the uv at byte 24.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(6 * sizeof(float)));
    // The vertex array records this binding, so it must be made before the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    e.indexCount = static_cast<GLsizei>(mesh.indices.size());
    e.version = mesh.Version();
    e.generation = mesh.Id().generation;
}

const GLMeshCache::Entry& GLMeshCache::Get(const Mesh& mesh) {
    Entry& e = entries_[mesh.Id().index];
    // Versions alone cannot tell two meshes apart: slot 5 may pass from generation 1 at version 3
    // to generation 2, also at version 3.
    if (e.vao && e.generation != mesh.Id().generation) {
        // The slot now belongs to another mesh.
        Free(e);
    }
    if (!e.vao || e.version != mesh.Version()) Upload(mesh, e);
    return e;
}

void GLMeshCache::Free(Entry& e) {
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    if (e.vertices) glDeleteBuffers(1, &e.vertices);
    if (e.indices) glDeleteBuffers(1, &e.indices);
    e = Entry{};
}

void GLMeshCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!Object::Resolve(ObjectId{it->first, it->second.generation})) {
            Free(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GLMeshCache::Release() {
    for (auto& [id, e] : entries_)
        Free(e);
    entries_.clear();
}

}  // namespace platform
