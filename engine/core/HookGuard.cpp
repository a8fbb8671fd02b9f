#include "engine/core/HookGuard.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <exception>
#include <set>
#include <utility>

namespace engine {
namespace {

// The hooks of a world that threw and were reported, by component id.
struct ReportedHooks final : WorldService {
    std::set<std::pair<uint64_t, std::string>, std::less<>> seen;
};

}  // namespace

std::string ObjectPath(const GameObject& object) {
    std::string path;
    // Walks upwards, so each name goes in front: "/Child" first, then "/Root/Child".
    for (const GameObject* g = &object; g; g = g->parent()) path.insert(0, "/" + g->name());
    return path;
}

void ReportHookException(const Component& component, std::string_view hook) {
    std::string message;
    try {
        throw;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "an exception of unknown type";
    }
    // Once per component and hook: a hook that throws every frame gives one line.
    ReportedHooks* reported = World::CurrentService<ReportedHooks>();
    if (reported && !reported->seen.emplace(component.InstanceId(), std::string(hook)).second) return;
    Log::Error("[World] '{0}': {1} threw: {2}", ObjectPath(component.gameObject()), hook, message);
}

}  // namespace engine
