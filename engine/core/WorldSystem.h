#pragma once
// A subsystem stepped by the world at a fixed point of the frame (physics, tweens, animators,
// particles, the renderer). Systems are made on first use with World::GetSystem<T>().

namespace engine {

class World;

enum class SystemPhase {
    Physics,  // step 4: bodies integrate, trigger and contact pairs are delivered
    Animate,  // step 8: tweens, animators, dolly carts, particle systems advance
    Render,   // step 10, after deferred destruction: the frame is drawn
};

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual SystemPhase Phase() const = 0;
    // Systems of one phase run in ascending order.
    virtual int Order() const { return 0; }
    virtual void Step(World& world) = 0;
    // Called once when the world starts to shut down, before its scenes are torn down.
    virtual void OnWorldShutdown() {}
};

}  // namespace engine
