#pragma once
// SceneReader: builds objects from scene data. Scene files (assets/Scenes/<Name>.scene) and
// object templates (*.prefab) share one format:
//
//   scene file:  {"objects": [ <object>, ... ]}
//   template:    <object>
//   <object>:    {"name": "Player", "tag": "Player", "active": true,
//                 "transform": {"position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//                 "components": [{"type": "Runner", "enabled": true, "fields": {"_Speed": 8}}],
//                 "children": [ <object>, ... ]}
//
// Every key is optional ("name" defaults to "GameObject"). "rotation" is Euler angles in degrees
// (the same convention as Transform::SetLocalEulerAngles). References name objects by path from
// the file's root list: "/Stage/Player" is the child "Player" of the root "Stage"; in a template
// the root is the first segment ("/Cup/Lid"). Among siblings of one name the first is meant;
// a name with a "/" cannot be named by a path. A "component" in a reference or a listener
// target picks the first component of that registered type (or of a type derived from it);
// without one, the first component that fits the field (for a listener: the first behaviour
// whose type has the method registered with engine::Methods).
//
// Instances: an object may be a copy of an object template, with chosen values changed:
//
//   {"instance": {"asset": "Prefabs/Cup.prefab"}, "name": "Cup_3",
//    "transform": {"position": [1, 0, 24]},
//    "overrides": [{"component": "Cap", "fields": {"_PlayerScript": {"ref": "/Map_0/Player"}}},
//                  {"path": "Corn", "component": "Popcorn", "fields": {"_CornEffectNum": 6}}],
//    "components": [...], "children": [...]}
//
// The object gets the template's tag, active flag, transform, components and children (their
// references inside the template point into the copy); then its own keys apply on top: "name"
// (the template root's name when left out), "tag", "active", the transform keys it gives,
// "components" and "children" added after the template's. Each override names a component by
// registered type on the instance root or, with "path", on an object below it (child names
// from the instance root), and reads the fields it lists like any component's, references
// included; an "enabled" may switch a behaviour. References from anywhere in the file may
// point into an instance by its path ("/Map_0/Cup_3/Corn"): the copy is part of the file.
//
// Bad data never stops a file: an unknown key, component type or field, a value of the wrong
// kind or a reference path that leads nowhere gets one error line
//   [SceneData] <file>: object '<path>', field '<field>': <what is wrong>
// and that value is left out while the rest of the file loads. A text that is not JSON, too
// large or too deeply nested gets one line and builds nothing.

#include "engine/data/ComponentRegistry.h"
#include "engine/data/JsonText.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class World;

// The loaded template at an asset address, owned by the caller (the asset catalogue); null when
// there is none (the reader reports it).
using TemplateResolver = std::function<GameObject*(const std::string& address)>;
// The text of the file at an asset address, or nullopt with the reason in `error` when it cannot
// be read (left empty: there is no such file).
using TextSource = std::function<std::optional<std::string>(const std::string& address, std::string& error)>;

struct SceneReadLimits {
    JsonLimits json;
    size_t maxObjects = 100000;            // objects of one file; the rest are left out with one error
    size_t maxComponentsPerObject = 1000;  // further components of an object are errors
    int maxTemplateNesting = 16;           // templates resolved while reading a template, and so on
    size_t maxErrorLines = 50;             // then one "<n> more errors" line ends the file's report
    bool wakeRoots = true;                 // false: a scene's roots stay inactive, so no hook runs (checks)
};

struct SceneReadResult {
    size_t objects = 0;  // objects created
    size_t errors = 0;   // error lines written
};

class SceneReader {
public:
    // The registry must outlive the reader. Without a resolver, template references keep their
    // address and stay unresolved.
    explicit SceneReader(const ComponentRegistry& registry, TemplateResolver resolver = {},
                         SceneReadLimits limits = {});

    // Creates the file's root objects with GameObject::Create: in the scene the world is building
    // when called from a scene loader, else in the active scene. Either way Awake and OnEnable
    // run only once the whole file is read and its references are bound.
    SceneReadResult ReadScene(std::string_view text, std::string_view file) const;
    // Builds a detached object template (GameObject::CreateDetached); null when the text has no
    // usable root object.
    std::unique_ptr<GameObject> ReadTemplate(std::string_view text, std::string_view file,
                                             SceneReadResult* result = nullptr) const;

private:
    const ComponentRegistry* m_registry;
    TemplateResolver m_resolver;
    SceneReadLimits m_limits;
};

// Makes the world load scene "<Name>" from the text of "Scenes/<Name>.scene" given by `source`.
// A scene whose file cannot be read is left to the world, with the source's reason (it logs
// that the scene couldn't be loaded, and why).
// The world also clones the registry's types with its clone table. The registry must outlive the world.
void InstallSceneFileLoader(World& world, const ComponentRegistry& registry, TextSource source,
                            TemplateResolver resolver = {});

// "Scenes/<name>.scene"
std::string SceneFileAddress(std::string_view sceneName);

}  // namespace engine
