#pragma once
// MaterialUVScroll: scrolls the main texture offset of a shared material (a conveyor belt, a
// heat shimmer) at a speed in texture units per second, without wrapping. The offset the
// material had when the behaviour was created is put back when the behaviour is destroyed, so
// the shared asset is left as it was found.

#include "engine/core/Behaviour.h"
#include "engine/core/RuntimeState.h"
#include "engine/render/Material.h"

#include <glm/glm.hpp>

#include <memory>

namespace engine {
class ComponentRegistry;
}

namespace TavikLib {

class MaterialUVScroll : public engine::Behaviour {
public:
    MaterialUVScroll() = default;
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<MaterialUVScroll>(); }

    // Leaves the previous material as it was found and starts from the new one's offset.
    void SetTargetMaterial(std::shared_ptr<engine::Material> material);
    void SetScrollSpeed(float u, float v) {
        m_scrollSpeedU = u;
        m_scrollSpeedV = v;
    }
    const glm::vec2& uvOffset() const { return m_run->uvOffset; }
    const glm::vec2& firstUvOffset() const { return m_run->firstUvOffset; }

    void Update() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend void RegisterFrameworkComponents(engine::ComponentRegistry& registry);

    std::shared_ptr<engine::Material> m_targetMaterial;  // "_TargetMaterial"
    float m_scrollSpeedU = 0.0f;                         // "_ScrollSpeedU"
    float m_scrollSpeedV = 0.0f;                         // "_ScrollSpeedV"
    struct Runtime {
        glm::vec2 firstUvOffset{0.0f};
        glm::vec2 uvOffset{0.0f};
    };
    engine::RuntimeState<Runtime> m_run;
};

}  // namespace TavikLib
