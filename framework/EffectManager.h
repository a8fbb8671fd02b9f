#pragma once
// EffectManager: the one place that spawns visual effects by name. It holds named effect
// templates (EffectResource, key = the template object's name, compared exactly); Play clones
// the first template of a name, switches the clone on, puts it at a world position, hangs it
// under the optional root and, for a template with a life time of 0 or more, destroys the
// clone after that many seconds (a timed destroy the world keeps, so it does not depend on the
// manager staying on). The caller owns a clone whose life time is negative.
//
//   if (engine::GameObject* smoke = EffectManager::Instance()->Play("Smoke_FX", pos)) ...
//
// An unregistered name plays nothing and returns null, without a log line: every caller
// handles the null. Main thread only.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "framework/EffectResource.h"
#include "framework/SingletonBehaviour.h"

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace TavikLib {

class EffectManager : public SingletonBehaviour<EffectManager> {
public:
    EffectManager() : SingletonBehaviour(FrameHooks::None) {}
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<EffectManager>(); }

    // A clone of the named template at `pos` (world space), or null when none is registered.
    engine::GameObject* Play(std::string_view name, const glm::vec3& pos = glm::vec3(0.0f));
    // Registers a template under its object's name; a taken name is refused with a warning.
    void AddResource(EffectResource* resource);
    // Removes every template of that name; clones already spawned stay.
    void DeleteResource(std::string_view name);
    bool IsExistResource(std::string_view name) const;

    void SetRootEffect(engine::Transform* root) { m_rootEffect = root; }
    const std::vector<engine::Ref<EffectResource>>& EffectResources() const { return m_effectResources; }

private:
    friend void RegisterFrameworkComponents(engine::ComponentRegistry& registry);

    EffectResource* Find(std::string_view name) const;

    engine::Ref<engine::Transform> m_rootEffect;                 // "_RootEffect"
    std::vector<engine::Ref<EffectResource>> m_effectResources;  // "_EffectResources"
};

}  // namespace TavikLib
