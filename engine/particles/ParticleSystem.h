#pragma once
// ParticleSystem: a CPU particle emitter on a scene object. Particles live in a fixed pool of
// `main.maxParticles` slots kept as parallel arrays (the live ones first, in no set order);
// stepping allocates nothing. The emitter spawns particles at a rate per second and in timed
// bursts, from a box or a cone, over a cycle of `main.duration` seconds that may loop. Systems
// that are active and enabled advance in the world's Animate phase (ParticleSimulation); all
// randomness comes from engine::Random, so a seeded run repeats exactly.
//
// Playback: Play() starts a cycle; Stop(StopEmitting) ends the emission while the particles in
// the air fly on; Stop(StopEmittingAndClear) also removes them. Play, Stop and Clear apply to
// the particle systems below this object too unless withChildren is false.

#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "engine/core/RuntimeState.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace engine {

// A float that is a constant (min == max) or a random value between two bounds.
struct MinMaxFloat {
    float min = 0.0f;
    float max = 0.0f;

    constexpr MinMaxFloat() = default;
    constexpr MinMaxFloat(float constant) : min(constant), max(constant) {}
    constexpr MinMaxFloat(float a, float b) : min(a), max(b) {}

    bool IsConstant() const { return min == max; }
    // The constant, or a draw from engine::Random (only when the bounds differ).
    float Evaluate() const;

    friend bool operator==(const MinMaxFloat&, const MinMaxFloat&) = default;
};

// A colour (RGBA, 0..1) that is a constant or a random blend between two colours.
struct MinMaxColor {
    glm::vec4 min{1.0f};
    glm::vec4 max{1.0f};

    constexpr MinMaxColor() = default;
    constexpr MinMaxColor(const glm::vec4& constant) : min(constant), max(constant) {}
    constexpr MinMaxColor(const glm::vec4& a, const glm::vec4& b) : min(a), max(b) {}

    bool IsConstant() const { return min == max; }
    glm::vec4 Evaluate() const;

    friend bool operator==(const MinMaxColor&, const MinMaxColor&) = default;
};

// `count` particles at `time` seconds into the cycle, repeated `cycles` times (0: for as long as
// the cycle lasts) every `interval` seconds. Bursts at or after the cycle's end never fire.
struct ParticleBurst {
    float time = 0.0f;
    int count = 1;
    int cycles = 1;
    float interval = 0.01f;  // at least 0.01 s

    friend bool operator==(const ParticleBurst&, const ParticleBurst&) = default;
};

enum class ParticleShapeType { Box, Cone };
enum class ParticleSimulationSpace { Local, World };
enum class StopBehavior { StopEmitting, StopEmittingAndClear };

// The settings of a ParticleSystem, in three groups (see ParticleSystem::main, emission, shape).
struct ParticleMainModule {
    float duration = 5.0f;  // seconds of one cycle, at least 0.05
    bool looping = true;
    MinMaxFloat startLifetime{5.0f};
    MinMaxFloat startSpeed{5.0f};
    MinMaxFloat startSize{1.0f};
    MinMaxColor startColor{};
    // Multiplies the standard gravity (9.81 units/s² along world −Y).
    float gravityModifier = 0.0f;
    // Local: particles move with the object (and are scaled by it). World: once emitted they
    // stay behind in world space; the object's scale then shapes only the emission volume.
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    // Starts a fresh cycle whenever the system becomes active and enabled.
    bool playOnAwake = true;
    int maxParticles = 1000;  // pool capacity; emission past it is dropped
    // true: start values come from the global Random, as every other draw of the game. false:
    // from a stream of the system's own, seeded at each cycle's start with randomSeed and the
    // frame, so a purely visual effect never moves the game's random sequence.
    bool useAutoRandomSeed = true;
    uint32_t randomSeed = 0;

    friend bool operator==(const ParticleMainModule&, const ParticleMainModule&) = default;
};

struct ParticleEmissionModule {
    float rateOverTime = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts{};

    friend bool operator==(const ParticleEmissionModule&, const ParticleEmissionModule&) = default;
};

// Emission volume in the object's local space, placed by `position` and `rotation` (Euler
// degrees). Box: uniform inside `boxSize`, direction +Z. Cone: from a disc of `radius` in the
// XY plane, opening along +Z by up to `angle` degrees (more at the disc's rim).
struct ParticleShapeModule {
    ParticleShapeType type = ParticleShapeType::Cone;
    float angle = 25.0f;
    float radius = 1.0f;
    glm::vec3 boxSize{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};

    friend bool operator==(const ParticleShapeModule&, const ParticleShapeModule&) = default;
};

class ParticleSystem final : public Behaviour {
public:
    using MainModule = ParticleMainModule;
    using EmissionModule = ParticleEmissionModule;
    using ShapeModule = ParticleShapeModule;

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;

    ParticleSystem() : Behaviour(FrameHooks::None) {}
    // With its settings given at once (designated initialisers), as AddComponent takes them.
    explicit ParticleSystem(MainModule mainModule, EmissionModule emissionModule = {}, ShapeModule shapeModule = {})
        : Behaviour(FrameHooks::None),
          main(std::move(mainModule)),
          emission(std::move(emissionModule)),
          shape(std::move(shapeModule)) {}
    // A copy has the settings of the original and no particles; it is stopped until played.
    ~ParticleSystem() override;

    std::unique_ptr<Component> Clone() const override { return CloneAs<ParticleSystem>(); }

    // --- playback ---
    // Starts a new cycle (no effect while already emitting). Particles in the air are kept.
    void Play(bool withChildren = true);
    void Stop(StopBehavior behavior = StopBehavior::StopEmitting, bool withChildren = true);
    // Removes every live particle; playback goes on.
    void Clear(bool withChildren = true);
    // Spawns `count` particles now, whether playing or not (as far as the pool allows).
    void Emit(int count);

    // From Play until Stop, or until a finished non-looping cycle has no particles left.
    bool IsPlaying() const { return m_run->playing; }
    // Playing and inside a cycle: more particles may come.
    bool IsEmitting() const { return m_run->playing && m_run->emitting; }
    // Emitting or with particles left (with children: any system below this object too).
    bool IsAlive(bool withChildren = true) const;
    // Seconds into the current cycle.
    float time() const;

    // --- the live particles, in simulation space (see SimulationToWorld) ---
    size_t particleCount() const { return m_run->count; }
    size_t capacity() const { return m_run->positions.size(); }
    std::span<const glm::vec3> positions() const { return {m_run->positions.data(), m_run->count}; }
    std::span<const glm::vec3> velocities() const { return {m_run->velocities.data(), m_run->count}; }
    std::span<const float> sizes() const { return {m_run->sizes.data(), m_run->count}; }
    std::span<const glm::vec4> colors() const { return {m_run->colors.data(), m_run->count}; }
    std::span<const float> ages() const { return {m_run->ages.data(), m_run->count}; }  // seconds
    std::span<const float> lifetimes() const { return {m_run->lifetimes.data(), m_run->count}; }
    // Identity in world space; the object's local-to-world matrix in local space.
    glm::mat4 SimulationToWorld() const;

    // Advances the simulation by `deltaTicks` of game time (ParticleSimulation calls it once a
    // frame with the scaled frame time).
    void Advance(int64_t deltaTicks);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ParticleSimulation;

    void PlaySelf();
    void StopSelf(StopBehavior behavior);
    void EnsurePool();
    void StepParticles(float dt);
    // Emission over [m_run->timeTicks, m_run->timeTicks + ticks) of a cycle of `duration` ticks;
    // returns the ticks used.
    int64_t EmitSegment(int64_t ticks, int64_t duration);
    void Spawn(int count);
    void SpawnDrawn(int count);  // Spawn with the stream chosen

    struct Runtime {
        // Pool, one slot per particle; [0, count) are live.
        std::vector<glm::vec3> positions;
        std::vector<glm::vec3> velocities;
        std::vector<float> ages;
        std::vector<float> lifetimes;
        std::vector<float> sizes;
        std::vector<glm::vec4> colors;
        size_t count = 0;

        bool playing = false;
        bool emitting = false;
        int64_t timeTicks = 0;        // into the current cycle
        double emitCarry = 0.0;       // fractional particles owed by the rate
        std::vector<int> burstFired;  // cycles fired per burst in the current cycle
        RandomState ownRandom;        // with useAutoRandomSeed false

        size_t simIndex = SIZE_MAX;  // slot in ParticleSimulation's list
    };
    RuntimeState<Runtime> m_run;
};

}  // namespace engine
