/*
 * Turns JSON text into live game objects, either the roots of a scene or one detached template. A
 * FileReader is made for each text and works in a fixed order: parse, build the object tree with
 * its components and fields, bind the object references put aside on the way, then give the roots
 * their active state. References wait because a field can point to an object that comes later in
 * the text. Bad entries are logged with object path and field name and then skipped, so one
 * mistake does not stop the rest. A template resolver can start another read inside this one; the
 * two share only the per-thread nesting count.
 */
#include "engine/data/SceneReader.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <unordered_map>

namespace engine {
namespace {

using detail::Quote;
using nlohmann::json;

// Templates read while a template is being read (a resolver may load one synchronously).
thread_local int t_readNesting = 0;

// Holds the state of a single read and is also the FieldContext that field readers call back into.
// Error, Defer and ResolveTemplate take their location from m_objectPath, m_field and m_segments,
// so these must be set before a field reader or ReadFloats runs.
class FileReader final : public FieldContext {
public:
    // Registry, resolver and limits are kept as references, so the reader must not outlive the
    // SceneReader that made it. The file name is copied.
    FileReader(const ComponentRegistry& registry, const TemplateResolver& resolver, const SceneReadLimits& limits,
               std::string_view file)
        : m_registry(registry), m_resolver(resolver), m_limits(limits), m_file(file) {}

    // Parses the text; null (after one error line) when it is refused.
    bool Parse(std::string_view text, json& out) {
        // Warnings about repeated keys are logged inside this call. They do not enter
        // m_result.errors and are not held back by maxErrorLines.
        const std::string why = ParseJsonFile(text, out, "SceneData", m_file, m_limits.json);
        if (why.empty()) return true;
        FileError(why);
        return false;
    }

    void FileError(std::string_view message) {
        if (Count()) Log::Error("[SceneData] {0}: {1}", m_file, message);
    }

    // Writes the summary of the error lines left out, if any.
    void FinishErrors() {
        // Count goes on past the limit, so the difference is the number of unwritten lines: with a
        // limit of 20 and 23 errors, 20 lines are written and this one says 3 more.
        if (m_result.errors > m_limits.maxErrorLines)
            Log::Error("[SceneData] {0}: {1} more errors", m_file, m_result.errors - m_limits.maxErrorLines);
    }

    // A document without "objects" gives an empty scene and no error. Other top-level keys are
    // reported one by one and do not keep "objects" from being read.
    void ReadRoots(const json& doc) {
        if (!doc.is_object()) {
            FileError(fmt::format("expected {{\"objects\": [...]}}, got {}", JsonKindName(doc)));
            return;
        }
        for (const auto& [key, value] : doc.items()) {
            if (key != "objects") {
                ReportAt("", key, "unknown key");
                continue;
            }
            if (!value.is_array()) {
                ReportAt("", key, fmt::format("expected an array of objects, got {}", JsonKindName(value)));
                continue;
            }
            // The label "objects[i]" is for an entry that is not an object and so has no name to
            // build a path from.
            for (size_t i = 0; i < value.size(); ++i) BuildObject(value[i], nullptr, "", fmt::format("objects[{}]", i));
        }
    }

    // The template's single object goes through the same BuildObject as scene entries but is
    // created detached and handed back through the last argument. It is also listed in m_roots, so
    // reference paths inside a template start with the root's own name, as in "/Lamp/Bulb".
    std::unique_ptr<GameObject> ReadTemplateRoot(const json& doc) {
        std::unique_ptr<GameObject> root;
        if (!doc.is_object()) {
            FileError(fmt::format("expected an object, got {}", JsonKindName(doc)));
            return nullptr;
        }
        BuildObject(doc, nullptr, "", "", &root);
        return root;
    }

    // Binds every deferred reference now that the whole file exists.
    void BindDeferred() {
        // Must run after the whole tree is built: Walk indexes the children of a parent once and
        // would not see any added later. A path that fails is reported under the object and field
        // that asked for it, and the others are still bound.
        for (Deferred& d : m_deferred) {
            GameObject* target = Walk(d.path);
            if (!target) {
                ReportAt(d.objectPath, d.field, fmt::format("path {} leads nowhere", Quote(d.path)));
                continue;
            }
            // The binder returns an empty string on success, else the reason, for instance when
            // the object found does not suit the field.
            const std::string error = d.bind(*target);
            if (!error.empty()) ReportAt(d.objectPath, d.field, fmt::format("path {}: {}", Quote(d.path), error));
        }
        m_deferred.clear();
    }

    // Gives the roots their active state; Awake and OnEnable run here for live objects.
    void ActivateRoots() {
        // With wakeRoots off the roots keep the inactive state BuildObject gave them, and waking
        // them is left to the caller.
        if (!m_limits.wakeRoots) return;
        // m_roots and m_rootActive run in parallel: entry i of one belongs to entry i of the
        // other.
        for (size_t i = 0; i < m_roots.size(); ++i) m_roots[i]->SetActive(m_rootActive[i]);
    }

    const SceneReadResult& result() const { return m_result; }

    // --- FieldContext ---
    void Error(std::string message) override { ReportAt(m_objectPath, FieldName(), message); }
    // Object path and field name are copied now, because the location members will have moved on
    // to other fields by the time BindDeferred reports a failure.
    void Defer(std::string path, Bind bind) override {
        m_deferred.push_back(Deferred{m_objectPath, FieldName(), std::move(path), std::move(bind)});
    }
    // Also serves "instance" entries through ResolveInstance. Without a resolver it returns null
    // and logs nothing, so the caller has to report that case; the other null results have already
    // been logged.
    GameObject* ResolveTemplate(const std::string& address) override {
        if (!m_resolver) return nullptr;
        // The outermost read counts as 1. With a limit of 2, a scene (1) may load a template (2),
        // which may load another (3), but that third read gets an error for each template it asks
        // for. This ends a chain of templates that lead back to themselves.
        if (t_readNesting > m_limits.maxTemplateNesting) {
            Error(fmt::format("templates nested deeper than {} levels at {}", m_limits.maxTemplateNesting,
                              Quote(address)));
            return nullptr;
        }
        GameObject* found = m_resolver(address);
        if (!found) Error(fmt::format("no template at {}", Quote(address)));
        return found;
    }
    const ComponentRegistry& registry() const override { return m_registry; }
    void PushIndex(size_t index) override { m_segments.push_back(fmt::format("[{}]", index)); }
    void PushKey(std::string_view key) override { m_segments.push_back(fmt::format(".{}", key)); }
    // Tolerates an empty list, so an extra pop from a field reader is harmless.
    void PopIndex() override {
        if (!m_segments.empty()) m_segments.pop_back();
    }

private:
    struct Deferred {
        std::string objectPath;
        std::string field;
        std::string path;
        Bind bind;
    };

    // Counts an error; true while its line is still to be written.
    bool Count() { return ++m_result.errors <= m_limits.maxErrorLines; }

    // Counts before writing, so errors past the line limit still show in the result. The field
    // argument may also be a place in the data, such as "components[2]".
    void ReportAt(std::string_view objectPath, std::string_view field, std::string_view message) {
        if (!Count()) return;
        Log::Error("[SceneData] {0}: object '{1}', field '{2}': {3}", m_file, objectPath, field, message);
    }

    // Joins the base name and the pushed steps: "Door.slots" with "[2]" and ".item" gives
    // "Door.slots[2].item".
    std::string FieldName() const {
        std::string out = m_field;
        for (const std::string& segment : m_segments) out += segment;
        return out;
    }

    // The object at "/A/B/C" among the objects of this file; null when there is none. Each
    // step is one lookup in a per-parent index of first children by name.
    GameObject* Walk(std::string_view path) {
        // Only absolute paths are accepted; a lone "/" names no object and is refused.
        if (path.size() < 2 || path[0] != '/') return nullptr;
        path.remove_prefix(1);
        GameObject* node = nullptr;
        while (true) {
            const size_t slash = path.find('/');
            // For "/A/B" the first pass takes "A" and leaves "B"; the second finds no slash, takes
            // the rest and returns. A doubled or trailing slash yields an empty part and fails. An
            // object whose own name contains a slash cannot be reached.
            const std::string_view part = path.substr(0, slash);
            if (part.empty()) return nullptr;
            const ChildIndex& index = IndexOf(node);
            const auto it = index.find(part);
            if (it == index.end()) return nullptr;
            node = it->second;
            if (slash == std::string_view::npos) return node;
            path.remove_prefix(slash + 1);
        }
    }

    using ChildIndex = std::unordered_map<std::string_view, GameObject*>;

    // First child of each name under `parent` (null: the file's roots), built on first use.
    const ChildIndex& IndexOf(const GameObject* parent) {
        // A null parent is a valid key and stands for the roots. The index keys are string views,
        // so object names must stay in place and unchanged until binding is over. References into
        // an unordered_map survive later insertions, so the returned index stays valid.
        auto [it, added] = m_childIndex.try_emplace(parent);
        if (added) {
            ChildIndex& index = it->second;
            if (!parent) {
                // emplace keeps the entry already there, so among siblings of the same name the
                // first one wins.
                for (GameObject* r : m_roots) index.emplace(r->name(), r);
            } else {
                for (const auto& c : parent->children()) index.emplace(c->name(), c.get());
            }
        }
        return it->second;
    }

    // Builds one object and its subtree. `where` names the entry when the object has no path
    // yet (its name is unreadable). A template root goes to `detachedRoot`.
    void BuildObject(const json& j, GameObject* parent, const std::string& parentPath, const std::string& where,
                     std::unique_ptr<GameObject>* detachedRoot = nullptr) {
        // Recursion is bounded by the JSON nesting limit: the document, its array and a root take
        // three levels and each generation of children two more, so a maxDepth of 128 allows about
        // 62 generations below a root.
        if (!j.is_object()) {
            ReportAt(parentPath.empty() ? "/" : parentPath, where,
                     fmt::format("expected an object, got {}", JsonKindName(j)));
            return;
        }
        // Counts entries of this file, not the objects that CopyInto brings in from a template.
        // With a limit of 1000 the 1001st entry is refused; m_tooMany keeps that to one error
        // however many follow.
        if (m_result.objects >= m_limits.maxObjects) {
            if (!m_tooMany) FileError(fmt::format("more than {} objects; the rest are left out", m_limits.maxObjects));
            m_tooMany = true;
            return;
        }
        std::string name = "GameObject";
        const auto nameIt = j.find("name");
        bool badName = false;
        if (nameIt != j.end()) {
            if (nameIt->is_string()) {
                name = nameIt->get<std::string>();
            } else {
                // Reported further down, once the final path is known, since the name may still
                // come from the template.
                badName = true;
            }
        }
        // An instance takes its template's name unless it names itself.
        const auto instanceIt = j.find("instance");
        // Used again after the new object is created, so the template must stay alive until its
        // contents are copied. If it cannot be resolved, the entry still becomes an object with
        // its own components and children.
        const GameObject* instanceOf = nullptr;
        if (instanceIt != j.end()) {
            // The template's name is not known yet, so an error here shows an unnamed instance as
            // "GameObject".
            instanceOf = ResolveInstance(*instanceIt, parentPath + "/" + name);
            if (instanceOf && (nameIt == j.end() || badName)) name = instanceOf->name();
        }
        const std::string path = parentPath + "/" + name;
        GameObject* go = nullptr;
        if (parent) {
            go = parent->CreateChild(name);
        } else if (detachedRoot) {
            *detachedRoot = GameObject::CreateDetached(name);
            go = detachedRoot->get();
        } else {
            go = GameObject::Create(name);
        }
        if (!parent) {
            // Roots stay inactive until the file is bound, so that no hook sees a half-read
            // object when the world is not building a scene (objects are live at once then).
            m_roots.push_back(go);
            // Roots are active unless the template or an "active" key says otherwise. The wish is
            // only recorded here and applied by ActivateRoots.
            m_rootActive.push_back(true);
            go->SetActive(false);
        }
        ++m_result.objects;
        if (badName) ReportAt(path, "name", fmt::format("expected a string, got {}", JsonKindName(*nameIt)));
        if (instanceOf) {
            // Copied before the other keys are read, so the entry's own tag, active state,
            // transform and overrides replace what came from the template.
            GameObject::CopyInto(*instanceOf, *go);
            if (parent) {
                // A child can take its state at once because its root is still inactive. A root's
                // state goes to m_rootActive instead, or it would wake before its references are
                // bound.
                go->SetActive(instanceOf->activeSelf());
            } else {
                m_rootActive.back() = instanceOf->activeSelf();
            }
        }

        // nlohmann::json iterates keys in sorted order, so "children" comes before "components"
        // and "overrides" whatever the file's order. Holding it back completes the parent first,
        // and override paths are looked up before this entry adds children whose names might
        // match.
        const json* children = nullptr;
        for (const auto& [key, value] : j.items()) {
            if (key == "name" || key == "instance") continue;
            if (key == "overrides") {
                if (!instanceOf) {
                    // Silent when "instance" is present but failed, because that was already
                    // reported.
                    if (instanceIt == j.end()) ReportAt(path, key, "overrides need an \"instance\"");
                    continue;
                }
                if (!value.is_array()) {
                    ReportAt(path, key, fmt::format("expected an array, got {}", JsonKindName(value)));
                    continue;
                }
                // "components" sorts before "overrides", so an override can also match a component
                // that this same entry added.
                for (size_t i = 0; i < value.size(); ++i) ReadOverride(*go, value[i], path, i);
                continue;
            }
            if (key == "tag") {
                if (value.is_string()) {
                    go->SetTag(value.get<std::string>());
                } else {
                    ReportAt(path, key, fmt::format("expected a string, got {}", JsonKindName(value)));
                }
            } else if (key == "active") {
                if (value.is_boolean()) {
                    if (parent) {
                        go->SetActive(value.get<bool>());
                    } else {
                        m_rootActive.back() = value.get<bool>();
                    }
                } else {
                    ReportAt(path, key, fmt::format("expected a boolean, got {}", JsonKindName(value)));
                }
            } else if (key == "transform") {
                ReadTransform(*go, value, path);
            } else if (key == "components") {
                if (!value.is_array()) {
                    ReportAt(path, key, fmt::format("expected an array, got {}", JsonKindName(value)));
                    continue;
                }
                for (size_t i = 0; i < value.size(); ++i) ReadComponent(*go, value[i], path, i);
            } else if (key == "children") {
                if (!value.is_array()) {
                    ReportAt(path, key, fmt::format("expected an array, got {}", JsonKindName(value)));
                    continue;
                }
                children = &value;
            } else {
                ReportAt(path, key, "unknown key");
            }
        }
        if (children) {
            for (size_t i = 0; i < children->size(); ++i)
                BuildObject((*children)[i], go, path, fmt::format("children[{}]", i));
        }
    }

    // The template of {"asset": "<address>"}; null after one error line.
    GameObject* ResolveInstance(const json& j, const std::string& path) {
        // Exactly one key is accepted: {"asset": "x", "tag": "y"} is refused as a whole rather
        // than having "tag" ignored.
        const auto assetIt = j.is_object() ? j.find("asset") : j.end();
        if (!j.is_object() || assetIt == j.end() || !assetIt->is_string() || j.size() != 1) {
            ReportAt(path, "instance", "expected {\"asset\": \"<template address>\"}");
            return nullptr;
        }
        // ResolveTemplate reports through Error, which reads these members, so they must describe
        // the instance entry before the call.
        m_objectPath = path;
        m_field = "instance";
        m_segments.clear();
        GameObject* found = ResolveTemplate(assetIt->get<std::string>());
        if (!found && !m_resolver) ReportAt(path, "instance", "templates cannot be resolved here");
        m_field.clear();
        return found;
    }

    // {"path": "Child/Grandchild", "component": "Type", "enabled": bool, "fields": {...}}: new
    // values for chosen fields of a component inside an instance ("path" left out: its root).
    void ReadOverride(GameObject& root, const json& j, const std::string& rootPath, size_t index) {
        const std::string where = fmt::format("overrides[{}]", index);
        if (!j.is_object()) {
            ReportAt(rootPath, where, fmt::format("expected an object, got {}", JsonKindName(j)));
            return;
        }
        GameObject* target = &root;
        std::string targetPath = rootPath;
        if (const auto it = j.find("path"); it != j.end()) {
            if (!it->is_string()) {
                ReportAt(rootPath, where + ".path", fmt::format("expected a string, got {}", JsonKindName(*it)));
                return;
            }
            const std::string& relative = it->get_ref<const std::string&>();
            // An empty path means the instance root, as does a missing one.
            if (!relative.empty()) {
                target = root.Find(relative);
                targetPath = rootPath + "/" + relative;
            }
            if (!target) {
                ReportAt(rootPath, where + ".path", fmt::format("no object {} in the instance", Quote(relative)));
                return;
            }
        }
        const auto typeIt = j.find("component");
        if (typeIt == j.end() || !typeIt->is_string()) {
            ReportAt(targetPath, where, "an override needs a \"component\" string");
            return;
        }
        const std::string& typeName = typeIt->get_ref<const std::string&>();
        const ComponentInfo* info = m_registry.Find(typeName);
        if (!info) {
            ReportAt(targetPath, where, fmt::format("unknown component type {}", Quote(typeName)));
            return;
        }
        Component* c = nullptr;
        // Takes the first component that matches the type. A second one of the same type on the
        // object cannot be addressed.
        for (const auto& candidate : target->components())
            if (info->is(*candidate)) {
                c = candidate.get();
                break;
            }
        if (!c) {
            ReportAt(targetPath, where, fmt::format("the object has no {} to override", Quote(typeName)));
            return;
        }
        // Needed by ReadField, which sets the field name but relies on its caller for the object
        // path.
        m_objectPath = targetPath;
        for (const auto& [key, value] : j.items()) {
            if (key == "path" || key == "component") continue;
            if (key == "fields" && value.is_object()) {
                for (const auto& [fieldName, fieldValue] : value.items()) ReadField(*info, *c, fieldName, fieldValue);
            } else if (key == "enabled" && info->isBehaviour && value.is_boolean()) {
                // The cast relies on isBehaviour being set only for types derived from Behaviour;
                // other components land in the "unexpected" branch.
                static_cast<Behaviour*>(c)->SetEnabled(value.get<bool>());
            } else if (key == "fields" || key == "enabled") {
                ReportAt(targetPath, typeName + "." + key, fmt::format("unexpected {}", JsonKindName(value)));
            } else {
                ReportAt(targetPath, where + "." + key, "unknown key");
            }
        }
    }

    void ReadTransform(GameObject& go, const json& j, const std::string& path) {
        if (!j.is_object()) {
            ReportAt(path, "transform", fmt::format("expected an object, got {}", JsonKindName(j)));
            return;
        }
        m_objectPath = path;
        for (const auto& [key, value] : j.items()) {
            // Set before the key is checked, so that an unknown key is reported by its full name,
            // such as "transform.pivot".
            m_field = "transform." + key;
            glm::vec3 v(0.0f);
            if (key != "position" && key != "rotation" && key != "scale") {
                Error("unknown key");
                continue;
            }
            // Writes through &v.x as three consecutive floats, which is how glm::vec3 lays them
            // out. On failure the transform keeps its earlier value, which for an instance is the
            // template's.
            if (!detail::ReadFloats(value, &v.x, 3, *this)) continue;
            if (key == "position") {
                go.transform().SetLocalPosition(v);
            } else if (key == "rotation") {
                go.transform().SetLocalEulerAngles(v);
            } else {
                go.transform().SetLocalScale(v);
            }
        }
        m_field.clear();
    }

    void ReadComponent(GameObject& go, const json& j, const std::string& path, size_t index) {
        const std::string where = fmt::format("components[{}]", index);
        if (!j.is_object()) {
            ReportAt(path, where, fmt::format("expected a component object, got {}", JsonKindName(j)));
            return;
        }
        const auto typeIt = j.find("type");
        if (typeIt == j.end() || !typeIt->is_string()) {
            ReportAt(path, where, "a component needs a \"type\" string");
            return;
        }
        const std::string& typeName = typeIt->get_ref<const std::string&>();
        const ComponentInfo* info = m_registry.Find(typeName);
        if (!info) {
            ReportAt(path, where, fmt::format("unknown component type {}", Quote(typeName)));
            return;
        }
        // A type can be registered without a create function; such components can be overridden in
        // an instance but not added by an entry.
        if (!info->create) {
            ReportAt(path, where, fmt::format("component type {} cannot be created from scene data", Quote(typeName)));
            return;
        }
        if (go.components().size() > m_limits.maxComponentsPerObject) {
            ReportAt(path, where,
                     fmt::format("more than {} components on one object", m_limits.maxComponentsPerObject));
            return;
        }
        // From here on the component stays on the object, even if some of its fields turn out to
        // be wrong.
        Component* c = info->create(go);
        m_objectPath = path;
        for (const auto& [key, value] : j.items()) {
            if (key == "type") continue;
            if (key == "fields") {
                if (!value.is_object()) {
                    ReportAt(path, typeName + ".fields",
                             fmt::format("expected an object, got {}", JsonKindName(value)));
                    continue;
                }
                for (const auto& [fieldName, fieldValue] : value.items()) ReadField(*info, *c, fieldName, fieldValue);
            } else if (key == "enabled" && info->isBehaviour) {
                if (value.is_boolean()) {
                    static_cast<Behaviour*>(c)->SetEnabled(value.get<bool>());
                } else {
                    ReportAt(path, typeName + ".enabled",
                             fmt::format("expected a boolean, got {}", JsonKindName(value)));
                }
            } else {
                ReportAt(path, where + "." + key, "unknown key");
            }
        }
    }

    // The caller must have set m_objectPath. Base name and steps are reset at the start and
    // cleared at the end, so no location leaks from one field into the next.
    void ReadField(const ComponentInfo& info, Component& c, const std::string& fieldName, const json& value) {
        m_field = info.name + "." + fieldName;
        m_segments.clear();
        const FieldInfo* field = info.FindField(fieldName);
        if (!field) {
            Error("unknown field");
        } else {
            try {
                // The registered function checks and stores the value itself, and may call back
                // into Error, Defer or ResolveTemplate on this reader.
                field->read(c, value, *this);
            } catch (const std::exception&) {
                // An exception costs one field, not the file. Steps still pushed when it was
                // thrown are part of the reported name, which is why they are cleared only
                // afterwards.
                Error("the value could not be read");
            }
        }
        m_field.clear();
        m_segments.clear();
    }

    const ComponentRegistry& m_registry;
    const TemplateResolver& m_resolver;
    const SceneReadLimits& m_limits;
    std::string m_file;
    // Non-owning, in file order; Walk starts from these.
    std::vector<GameObject*> m_roots;
    std::vector<bool> m_rootActive;
    std::unordered_map<const GameObject*, ChildIndex> m_childIndex;
    std::vector<Deferred> m_deferred;
    // Object path, base name and inner steps of the value being read, used for error lines and
    // deferred references.
    std::string m_objectPath;
    std::string m_field;
    std::vector<std::string> m_segments;
    SceneReadResult m_result;
    bool m_tooMany = false;
};

// Raises the count for the lifetime of one read and lowers it on every way out, exceptions
// included; otherwise later reads on the thread would start too deep.
struct NestingGuard {
    NestingGuard() { ++t_readNesting; }
    ~NestingGuard() { --t_readNesting; }
};

}  // namespace

// The registry is kept by address and must outlive the reader. The resolver is owned and may be
// empty, in which case instances are reported as unresolvable.
SceneReader::SceneReader(const ComponentRegistry& registry, TemplateResolver resolver, SceneReadLimits limits)
    : m_registry(&registry), m_resolver(std::move(resolver)), m_limits(limits) {}

SceneReadResult SceneReader::ReadScene(std::string_view text, std::string_view file) const {
    NestingGuard nesting;
    FileReader reader(*m_registry, m_resolver, m_limits, file);
    try {
        // Lives only inside the try block, so the parsed document is freed before any Awake or
        // OnEnable runs. Deferred references hold their own copies of the strings.
        json doc;
        if (reader.Parse(text, doc)) {
            reader.ReadRoots(doc);
            reader.BindDeferred();
        }
    } catch (const std::exception& e) {
        // An exception while building skips the binding step, so references put aside by then stay
        // unbound.
        reader.FileError(fmt::format("reading stopped: {}", e.what()));
    }
    // Outside the try block, so roots built before an exception still get their active state. It
    // follows BindDeferred so that hooks find their references in place.
    reader.ActivateRoots();
    reader.FinishErrors();
    return reader.result();
}

// The caller owns the returned root, which is null when the text is refused or is not an object.
// The counts are written to result in these cases too.
std::unique_ptr<GameObject> SceneReader::ReadTemplate(std::string_view text, std::string_view file,
                                                      SceneReadResult* result) const {
    NestingGuard nesting;
    FileReader reader(*m_registry, m_resolver, m_limits, file);
    std::unique_ptr<GameObject> root;
    try {
        json doc;
        if (reader.Parse(text, doc)) {
            root = reader.ReadTemplateRoot(doc);
            reader.BindDeferred();
        }
    } catch (const std::exception& e) {
        reader.FileError(fmt::format("reading stopped: {}", e.what()));
    }
    reader.ActivateRoots();
    reader.FinishErrors();
    if (result) *result = reader.result();
    return root;
}

// "Level1" becomes "Scenes/Level1.scene"; the name is inserted unchanged.
std::string SceneFileAddress(std::string_view sceneName) {
    return fmt::format("Scenes/{}.scene", sceneName);
}

// The world keeps the clone table's address and the loader keeps a reference to the registry, so
// the registry must outlive their use by the world. Source and resolver are moved into the loader.
void InstallSceneFileLoader(World& world, const ComponentRegistry& registry, TextSource source,
                            TemplateResolver resolver) {
    world.SetCloneTable(&registry.cloneTable());
    world.SetSceneLoader([&registry, source = std::move(source), resolver = std::move(resolver)](
                             const std::string& name, Scene, std::string& error) -> bool {
        const std::string address = SceneFileAddress(name);
        std::optional<std::string> text = source ? source(address, error) : std::nullopt;
        if (!text) {
            // Puts the address in front of the source's reason; an empty reason stays empty.
            if (!error.empty()) error = address + ": " + error;
            return false;
        }
        // Built anew for each load, with the default limits. The read result is dropped: errors
        // inside the scene text are logged, but the load still counts as successful, and only
        // missing text makes it fail.
        SceneReader(registry, resolver).ReadScene(*text, address);
        return true;
    });
}

}  // namespace engine
