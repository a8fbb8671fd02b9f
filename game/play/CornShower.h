#pragma once
// CornShower: the zone that fills empty cups (the corn pieces react to its tag). It logs every
// object that enters and stops the emission of its particle rain once the runner has passed.

#include "engine/core/Behaviour.h"

namespace Game {

class CornShower : public engine::Behaviour {
public:
    CornShower() : Behaviour(FrameHooks::None) {}
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<CornShower>(); }

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Game
