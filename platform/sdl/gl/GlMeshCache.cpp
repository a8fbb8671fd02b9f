/*
 * Turns engine meshes into interleaved vertex and index buffers under one vertex array each, keyed
 * by the mesh's address. Get leaves the per-instance attributes enabled but without a source;
 * BindInstances supplies it, so it has to run before an entry is drawn, once UploadInstances has
 * filled the shared buffer. Init comes before both, because it makes the name they bind. Sweep,
 * Release and a stale hit in Get all free GL objects through ReleaseEntry.
 */
#include "platform/sdl/gl/GlMeshCache.h"

#include "engine/render/Mesh.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace platform {
namespace {

// One interleaved vertex, 32 bytes with glm's default packed vectors (12 + 12 + 8): normal starts
// at byte 12, uv at byte 24. The attribute pointers in Get depend on this layout.
struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// While a buffer is bound to GL_ARRAY_BUFFER, glVertexAttribPointer takes its last argument as a
// byte offset into that buffer, so a number has to travel as a pointer.
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

GlMeshCache::~GlMeshCache() {
    Release();
}

void GlMeshCache::Init() {
    if (!m_instanceBuffer) gl.glGenBuffers(1, &m_instanceBuffer);
}

// Resetting the entry zeroes its names, so releasing it twice deletes nothing twice. The map slot
// stays: erasing it is up to the caller.
void GlMeshCache::ReleaseEntry(Entry& entry) {
    if (entry.vao) gl.glDeleteVertexArrays(1, &entry.vao);
    if (entry.vertexBuffer) gl.glDeleteBuffers(1, &entry.vertexBuffer);
    if (entry.indexBuffer) gl.glDeleteBuffers(1, &entry.indexBuffer);
    entry = Entry{};
}

void GlMeshCache::Release() {
    // With no GL entry point loaded there is nothing to delete, and the destructor must not call
    // through a null pointer.
    if (!gl.glDeleteBuffers) return;
    for (auto& [mesh, entry] : m_entries) ReleaseEntry(entry);
    m_entries.clear();
    if (m_instanceBuffer) gl.glDeleteBuffers(1, &m_instanceBuffer);
    m_instanceBuffer = 0;
    // The capacity describes the deleted buffer's store, so it goes back to zero together with the
    // name.
    m_instanceCapacity = 0;
}

void GlMeshCache::Sweep() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.mesh.expired()) {
            ReleaseEntry(it->second);
            // erase returns the next valid iterator; incrementing the erased one would be
            // undefined.
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

const GlMeshCache::Entry* GlMeshCache::Get(const std::shared_ptr<const engine::Mesh>& mesh) {
    if (!mesh || mesh->indices.empty() || mesh->positions.empty()) return nullptr;
    auto it = m_entries.find(mesh.get());
    if (it != m_entries.end()) {
        // A freed mesh's address can come back for a new one: the weak pointer tells them apart.
        if (it->second.mesh.lock() == mesh) return &it->second;
        // An expired weak pointer locks to null, which cannot equal the non-null mesh here, so a
        // stale entry lands on this line and is rebuilt below.
        ReleaseEntry(it->second);
        m_entries.erase(it);
    }

    const size_t n = mesh->positions.size();
    std::vector<Vertex> vertices(n);
    for (size_t i = 0; i < n; ++i) {
        vertices[i].position = mesh->positions[i];
        // A short normal or uv array is filled up per vertex: with 4 positions and 2 normals,
        // vertices 2 and 3 get the up vector.
        vertices[i].normal = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0.0f, 1.0f, 0.0f);
        vertices[i].uv = i < mesh->uvs.size() ? mesh->uvs[i] : glm::vec2(0.0f);
    }
    // Indices past the vertices would read outside the buffer: such triangles are left out.
    std::vector<uint32_t> indices;
    indices.reserve(mesh->indices.size());
    // Adding to t instead of subtracting from the size avoids unsigned wrap-around. An incomplete
    // last triangle is dropped: 7 indices give t = 0 and 3, and the seventh is ignored.
    for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
        const uint32_t a = mesh->indices[t], b = mesh->indices[t + 1], c = mesh->indices[t + 2];
        if (a >= n || b >= n || c >= n) continue;
        indices.insert(indices.end(), {a, b, c});
    }
    // Checked before any GL object is made, so there is nothing to free on this return.
    if (indices.empty()) return nullptr;

    Entry entry;
    entry.mesh = mesh;
    // Counts the indices kept, not those of the mesh, so a draw stays within the index buffer.
    entry.indexCount = GLsizei(indices.size());
    gl.glGenVertexArrays(1, &entry.vao);
    gl.glBindVertexArray(entry.vao);
    gl.glGenBuffers(1, &entry.vertexBuffer);
    gl.glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    gl.glEnableVertexAttribArray(kAttrPosition);
    gl.glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, position)));
    gl.glEnableVertexAttribArray(kAttrNormal);
    gl.glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, normal)));
    gl.glEnableVertexAttribArray(kAttrUv);
    gl.glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, uv)));
    gl.glGenBuffers(1, &entry.indexBuffer);
    // The element buffer binding is recorded in the bound vertex array, so it must happen before
    // that array is unbound; a draw then needs only the array.
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
    gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                    GL_STATIC_DRAW);

    // A mat4 attribute takes four locations, one per column. Divisor 1 advances them once per
    // instance instead of once per vertex.
    for (GLuint c = 0; c < 4; ++c) {
        gl.glEnableVertexAttribArray(kAttrModel0 + c);
        gl.glVertexAttribDivisor(kAttrModel0 + c, 1);
    }
    gl.glEnableVertexAttribArray(kAttrColor);
    gl.glVertexAttribDivisor(kAttrColor, 1);
    gl.glBindVertexArray(0);
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);

    // Pointers to unordered_map elements survive later inserts and rehashing, so a caller can hold
    // several entries at once, until Sweep, Release or a stale hit erases them.
    return &m_entries.emplace(mesh.get(), entry).first->second;
}

void GlMeshCache::BindInstances(const Entry& entry, size_t first) const {
    gl.glBindVertexArray(entry.vao);
    gl.glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
    // glDrawElementsInstanced has no first-instance argument, so the start goes into the offsets.
    // At 80 bytes an instance (64 + 16), first = 3 gives base 240, column 2 at 272 and the colour
    // at 304.
    const size_t base = first * sizeof(MeshInstance);
    for (GLuint c = 0; c < 4; ++c)
        gl.glVertexAttribPointer(kAttrModel0 + c, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                 Offset(base + offsetof(MeshInstance, model) + c * sizeof(glm::vec4)));
    gl.glVertexAttribPointer(kAttrColor, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                             Offset(base + offsetof(MeshInstance, color)));
}

void GlMeshCache::UploadInstances(const MeshInstance* instances, size_t count) {
    gl.glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
    const size_t bytes = count * sizeof(MeshInstance);
    if (count > m_instanceCapacity) {
        // At least doubling keeps growth rare: from a capacity of 10, a count of 12 gives 20 and a
        // count of 50 gives 50.
        m_instanceCapacity = std::max<size_t>(count, m_instanceCapacity * 2);
    }
    // A fresh store each frame: the driver need not wait for last frame's draws.
    gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_instanceCapacity * sizeof(MeshInstance)), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) gl.glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instances);
}

}  // namespace platform
