/*
 * Connects scene and template files to the asset loader. InstallSceneAssets fills in the
 * ReferencedTemplates service, registers a GameObject type loader and gives the scene file loader
 * its ways to read text and resolve templates. Reading a template can call Resolve for the
 * templates it names, which reads those in turn, so a set of addresses being read stops circular
 * references. All this shares one service per world, and ResolveReferencedTemplate needs the
 * install to have happened first.
 */
#include "engine/assets/SceneAssets.h"

#include "engine/assets/AssetLoader.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/SceneReader.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {
namespace {

// The templates that scene data refers to, read on demand and kept for the world's life.
// A world service so that they go with the world, while it is still the current one.
class ReferencedTemplates final : public WorldService {
public:
    // Both pointers are null until InstallSceneAssets sets them; ReadText and ReadTemplate use
    // them unchecked, so the install must come first.
    const ComponentRegistry* registry = nullptr;
    AssetLoader* loader = nullptr;

    // The text of a catalogue file; nothing, with the reason in `error`.
    std::optional<std::string> ReadText(const std::string& address, std::string& error) const {
        std::vector<uint8_t> bytes;
        if (!loader->ReadNow(address, bytes, error)) return std::nullopt;
        return std::string(bytes.begin(), bytes.end());
    }

    GameObject* Resolve(const std::string& address) {
        // The map keeps ownership and callers get a plain pointer, valid as long as this service.
        // Failures aren't stored, so the next reference tries the file again.
        if (auto it = m_templates.find(address); it != m_templates.end()) return it->second.get();
        // If A names B and B names A, reading A marks it, reading B marks B, and B's request for A
        // ends here with null. Without this the two would recurse without end.
        if (m_reading.count(address)) {
            Log::Error("[AssetLoader] Template '{0}' refers to itself: the reference is left out",
                       PrintablePath(address));
            return nullptr;
        }
        std::string error;
        std::optional<std::string> text = ReadText(address, error);
        if (!text) {
            Log::Error("[AssetLoader] Asset '{0}' couldn't be loaded: {1}", PrintablePath(address), error);
            return nullptr;
        }
        std::unique_ptr<GameObject> root = ReadTemplate(*text, address);
        if (!root) return nullptr;
        GameObject* raw = root.get();
        // Stored only once fully read, so a half-built template can't be handed out by the lookup
        // above.
        m_templates.emplace(address, std::move(root));
        return raw;
    }

    // Reads a template; references back to `address` while it is read are refused.
    std::unique_ptr<GameObject> ReadTemplate(const std::string& text, const std::string& address) {
        // Only the call that added the mark takes it away; a nested read of the same address would
        // otherwise lift the guard while the outer read still needs it.
        const bool outer = m_reading.insert(address).second;
        // The reader asks for referenced templates through this callback, so they are read depth
        // first while `address` stays marked.
        SceneReader reader(*registry, [this](const std::string& a) { return Resolve(a); });
        std::unique_ptr<GameObject> root = reader.ReadTemplate(text, address);
        if (outer) m_reading.erase(address);
        return root;
    }

private:
    std::unordered_map<std::string, std::unique_ptr<GameObject>> m_templates;
    std::unordered_set<std::string> m_reading;
};

}  // namespace

void InstallSceneAssets(World& world, const ComponentRegistry& registry) {
    AssetLoader& loader = world.GetService<AssetLoader>();
    ReferencedTemplates& refs = world.GetService<ReferencedTemplates>();
    // Kept by address, not copied: the registry must live as long as templates can be read in this
    // world.
    refs.registry = &registry;
    refs.loader = &loader;
    ReferencedTemplates* r = &refs;

    loader.RegisterType<GameObject>("template",
                                    [r](std::vector<uint8_t>& bytes, const std::string& address, std::string& error) {
                                        const std::string text(bytes.begin(), bytes.end());
                                        // Goes to ReadTemplate and not Resolve, so the loaded
                                        // object belongs to the asset operation and is separate
                                        // from the copy kept for references.
                                        std::unique_ptr<GameObject> root = r->ReadTemplate(text, address);
                                        if (!root) {
                                            // ReadTemplate returns only null on failure, so the
                                            // operation gets this general reason.
                                            error = "the file holds no usable object";
                                            return std::shared_ptr<GameObject>();
                                        }
                                        return std::shared_ptr<GameObject>(std::move(root));
                                    });

    InstallSceneFileLoader(
        world, registry, [r](const std::string& address, std::string& error) { return r->ReadText(address, error); },
        [r](const std::string& address) { return r->Resolve(address); });
}

GameObject* ResolveReferencedTemplate(World& world, const std::string& address) {
    ReferencedTemplates* refs = world.FindService<ReferencedTemplates>();
    // The service can exist without an install, so the registry is tested too before Resolve
    // relies on it.
    if (!refs || !refs->registry) {
        Log::Error("[AssetLoader] Template '{0}' couldn't be resolved: scene assets are not installed",
                   PrintablePath(address));
        return nullptr;
    }
    return refs->Resolve(address);
}

}  // namespace engine
