#pragma once
// GlMeshCache: the GPU copy of each mesh (positions, normals, uvs, indices in one vertex array),
// made on first draw and kept while the mesh lives. Every vertex array also reads the shared
// instance buffer (a model matrix and a colour per instance): the frame's instances are uploaded
// once and each draw points at its run of them, so one call draws all instances of a batch. Entries of meshes that are
// gone are dropped by Sweep().

#include "platform/sdl/gl/GlApi.h"

#include <glm/glm.hpp>

#include <memory>
#include <unordered_map>

namespace engine {
struct Mesh;
}

namespace platform {

// One instance of a mesh draw, as the shader reads it.
struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
};

// Attribute locations shared by the mesh shader and the vertex arrays.
enum MeshAttribute : GLuint {
    kAttrPosition = 0,
    kAttrNormal = 1,
    kAttrUv = 2,
    kAttrModel0 = 3,  // 3..6: the model matrix's columns
    kAttrColor = 7,
};

class GlMeshCache {
public:
    struct Entry {
        std::weak_ptr<const engine::Mesh> mesh;
        GLuint vao = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // Makes the shared instance buffer; call once with the context current.
    void Init();
    // The GPU mesh for `mesh`, made on first use (null for an empty mesh).
    const Entry* Get(const std::shared_ptr<const engine::Mesh>& mesh);
    // Uploads the frame's instances into the shared instance buffer (grown as needed).
    void UploadInstances(const MeshInstance* instances, size_t count);
    // Binds the mesh's vertex array with its instance attributes starting at instance `first`.
    void BindInstances(const Entry& entry, size_t first) const;
    // Drops the entries of meshes that no longer exist.
    void Sweep();
    void Release();

private:
    void ReleaseEntry(Entry& entry);

    std::unordered_map<const engine::Mesh*, Entry> m_entries;
    GLuint m_instanceBuffer = 0;
    size_t m_instanceCapacity = 0;
};

}  // namespace platform
