#pragma once
// AddRotation: spins its object about its own axes at a constant speed in degrees per second.

#include "engine/core/Behaviour.h"

#include <glm/glm.hpp>

namespace engine {
class ComponentRegistry;
}

namespace TavikLib {

class AddRotation : public engine::Behaviour {
public:
    AddRotation() = default;
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<AddRotation>(); }

    const glm::vec3& RotateAngleSpeed() const { return m_rotateAngleSpeed; }
    void SetRotateAngleSpeed(const glm::vec3& degreesPerSecond) { m_rotateAngleSpeed = degreesPerSecond; }

    void Update() override;

private:
    friend void RegisterFrameworkComponents(engine::ComponentRegistry& registry);

    glm::vec3 m_rotateAngleSpeed{0.0f};  // "_RotateAngleSpeed"
};

}  // namespace TavikLib
