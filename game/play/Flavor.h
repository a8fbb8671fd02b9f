#pragma once
// Flavor: sits on a flavour zone and names the flavour the corn pieces take from it
// ("Butter" or "Strawberry"). It does nothing by itself.

#include "engine/core/Behaviour.h"

#include <string>

namespace engine {
class ComponentRegistry;
}

namespace Game {

class Flavor : public engine::Behaviour {
public:
    Flavor() : Behaviour(FrameHooks::None) {}
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<Flavor>(); }

    const std::string& _FlavorType() const { return flavorType; }
    void SetFlavorType(std::string type) { flavorType = std::move(type); }

private:
    friend void RegisterPlayComponents(engine::ComponentRegistry& registry);

    std::string flavorType;  // "flavorType"
};

}  // namespace Game
