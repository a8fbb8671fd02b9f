#pragma once
// Scene: a light handle to one loaded (or loading, or unloading) scene of the world.
// Scenes are loaded and unloaded by name through Scenes; an invalid handle names none.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class SceneState : uint8_t { Loading, Loaded, Unloading };

class Scene {
public:
    Scene() = default;
    explicit Scene(uint32_t id) : m_id(id) {}

    // The scene exists: loaded, or still on its way in or out.
    bool IsValid() const;
    bool IsLoaded() const;
    // Loaded empty because nothing could give its content (no such scene, its file unreadable).
    bool HasFailed() const;
    const std::string& Name() const;  // "" when invalid
    uint32_t Id() const { return m_id; }
    // The root objects, in creation order; empty while loading or when invalid.
    std::vector<GameObject*> RootObjects() const;

    friend bool operator==(const Scene&, const Scene&) = default;

private:
    uint32_t m_id = 0;
};

}  // namespace engine
