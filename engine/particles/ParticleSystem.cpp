/*
 * Simulates particles on the CPU, from playback control through emission to ageing and movement.
 * ParticleSimulation::Step calls Advance on listed systems that are playing or still hold
 * particles; Advance first moves the existing particles, then emits new ones through EmitSegment,
 * Spawn and SpawnDrawn. Particles are kept in parallel arrays in m_run, of which the first `count`
 * entries are live, so code that adds, drops or resizes must treat all the arrays alike. OnEnable
 * puts a system on the simulation's list; OnDisable or the destructor takes it off.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSimulation.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kGravity = 9.81f;
// Shortest cycle Advance works with. With a duration of 0, a looping system would emit segments of
// zero ticks and its loop would never end.
constexpr double kMinDuration = 0.05;
// Keeps repeats of a burst apart: with an interval of 0 and unlimited cycles, the loop in
// EmitSegment would never get past the segment's end.
constexpr double kMinBurstInterval = 0.01;
// Ages are sums of float frame times; an age this close to the lifetime counts as expired, so a
// lifetime of a whole number of frames ends on that frame.
constexpr float kAgeEpsilon = 1e-5f;

// Calls fn on every particle system of `go` and its subtree (inactive objects included).
template <typename Fn>
void ForEachSystem(const GameObject& go, Fn&& fn) {
    // The cast also matches types derived from ParticleSystem.
    for (const auto& c : go.components())
        if (auto* ps = dynamic_cast<ParticleSystem*>(c.get()); ps && !ps->IsDestroyRequested()) fn(*ps);
    for (const auto& child : go.children()) ForEachSystem(*child, fn);
}

}  // namespace

// A constant draws no random number, so changing a setting from constant to range shifts all later
// draws of a seeded stream.
float MinMaxFloat::Evaluate() const {
    return IsConstant() ? min : Random::Range(min, max);
}

// One draw serves all four channels, so the result lies on the straight blend between the two
// colours: 0.5 between black and white is mid grey, never a tint.
glm::vec4 MinMaxColor::Evaluate() const {
    return IsConstant() ? min : glm::mix(min, max, Random::value());
}

// The simulation's list holds raw pointers, so a system still on it must leave before its memory
// goes. A simIndex of SIZE_MAX means it is not listed.
ParticleSystem::~ParticleSystem() {
    if (m_run->simIndex == SIZE_MAX) return;
    if (World* w = World::Current())
        if (auto* sim = w->FindSystem<ParticleSimulation>()) sim->Remove(*this);
}

// --- playback ---

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) return PlaySelf();
    ForEachSystem(gameObject(), [](ParticleSystem& ps) { ps.PlaySelf(); });
}

void ParticleSystem::Stop(StopBehavior behavior, bool withChildren) {
    if (!withChildren) return StopSelf(behavior);
    ForEachSystem(gameObject(), [behavior](ParticleSystem& ps) { ps.StopSelf(behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
    if (!withChildren) {
        // Entries from `count` on are dead, so resetting it drops the particles without touching
        // the arrays. Playback goes on.
        m_run->count = 0;
        return;
    }
    ForEachSystem(gameObject(), [](ParticleSystem& ps) { ps.m_run->count = 0; });
}

// A stopped system still counts as alive until its last particle has expired.
bool ParticleSystem::IsAlive(bool withChildren) const {
    if (!withChildren) return IsEmitting() || m_run->count > 0;
    bool alive = false;
    ForEachSystem(gameObject(),
                  [&alive](ParticleSystem& ps) { alive = alive || ps.IsEmitting() || ps.m_run->count > 0; });
    return alive;
}

// Time within the current cycle; it returns to 0 when a looping system wraps.
float ParticleSystem::time() const {
    return float(Time::ToSeconds(m_run->timeTicks));
}

void ParticleSystem::PlaySelf() {
    // Does nothing while the system is emitting. Once a non-looping cycle has finished emitting,
    // Play starts a new one even if old particles remain, and those stay.
    if (m_run->playing && m_run->emitting) return;
    m_run->playing = true;
    m_run->emitting = true;
    m_run->timeTicks = 0;
    m_run->emitCarry = 0.0;
    m_run->burstFired.assign(emission.bursts.size(), 0);
    // The seed depends on the current frame as well as on randomSeed, so plays started in
    // different frames draw from different streams.
    if (!main.useAutoRandomSeed)
        m_run->ownRandom = Random::Seeded(main.randomSeed ^ uint32_t(Time::frameCount() * 2654435761u));
    EnsurePool();
}

// Unless the behaviour clears them, live particles remain, and Step keeps advancing them because
// it also checks the count.
void ParticleSystem::StopSelf(StopBehavior behavior) {
    m_run->playing = false;
    m_run->emitting = false;
    if (behavior == StopBehavior::StopEmittingAndClear) m_run->count = 0;
}

// Works without Play: the playing flags stay as they are. The pool is sized first because the
// system may not have been enabled yet.
void ParticleSystem::Emit(int count) {
    EnsurePool();
    Spawn(count);
}

glm::mat4 ParticleSystem::SimulationToWorld() const {
    // Particles simulated in world space already hold world positions.
    if (main.simulationSpace == ParticleSimulationSpace::World) return glm::mat4(1.0f);
    return transform().localToWorldMatrix();
}

// --- lifecycle ---

void ParticleSystem::OnEnable() {
    if (World* w = World::Current()) w->GetSystem<ParticleSimulation>().Add(*this);
    EnsurePool();
    // Applies on every enable, not just the first. Clearing `playing` gets PlaySelf past its early
    // return, so the effect restarts from an empty pool.
    if (main.playOnAwake) {
        m_run->count = 0;
        m_run->playing = false;
        PlaySelf();
    }
}

// Leaves the run state alone: without playOnAwake, re-enabling resumes with the same particles and
// cycle time.
void ParticleSystem::OnDisable() {
    if (m_run->simIndex == SIZE_MAX) return;
    if (World* w = World::Current())
        if (auto* sim = w->FindSystem<ParticleSimulation>()) sim->Remove(*this);
}

// --- simulation ---

void ParticleSystem::EnsurePool() {
    // Follows changes to maxParticles made at run time; a negative value counts as 0. Shrinking
    // from 200 to 50 with 80 live particles keeps the first 50.
    const size_t capacity = size_t(std::max(main.maxParticles, 0));
    if (m_run->positions.size() == capacity) return;
    m_run->positions.resize(capacity);
    m_run->velocities.resize(capacity);
    m_run->ages.resize(capacity);
    m_run->lifetimes.resize(capacity);
    m_run->sizes.resize(capacity);
    m_run->colors.resize(capacity);
    m_run->count = std::min(m_run->count, capacity);
}

void ParticleSystem::Advance(int64_t deltaTicks) {
    EnsurePool();
    if (deltaTicks < 0) deltaTicks = 0;
    // Runs before emission, so particles spawned in this call keep age 0 and their spawn position
    // until the next one.
    StepParticles(float(Time::ToSeconds(deltaTicks)));

    if (m_run->playing && m_run->emitting) {
        const int64_t duration = std::max(Time::ToTicks(main.duration), Time::ToTicks(kMinDuration));
        int64_t left = deltaTicks;
        while (left > 0 && m_run->emitting) {
            // Splits the step at the cycle's end: with a duration of 1 s, the clock at 0.9 s and a
            // step of 0.3 s, a looping system emits 0.1 s, wraps to 0 and emits the other 0.2 s.
            // If the duration was cut below the current time, the segment is empty and the cycle
            // ends at once.
            left -= EmitSegment(std::min(left, std::max<int64_t>(duration - m_run->timeTicks, 0)), duration);
            if (m_run->timeTicks < duration) continue;
            if (main.looping) {
                m_run->timeTicks = 0;
                std::fill(m_run->burstFired.begin(), m_run->burstFired.end(), 0);
            } else {
                m_run->emitting = false;
            }
        }
    }
    // A finished cycle stops playing once its last particle is gone.
    if (m_run->playing && !m_run->emitting && m_run->count == 0) m_run->playing = false;
}

// Emits for the span from t0 up to but not including t1 and moves the cycle clock to t1. The
// caller must not let a segment cross the cycle's end.
int64_t ParticleSystem::EmitSegment(int64_t ticks, int64_t duration) {
    const int64_t t0 = m_run->timeTicks;
    const int64_t t1 = t0 + ticks;

    if (emission.rateOverTime > 0.0f && ticks > 0) {
        // Carries the fraction over between segments: a rate of 6 over 0.25 s gives 1.5, so one
        // particle spawns and 0.5 stays; the next such segment reaches 2 and spawns two.
        m_run->emitCarry += double(emission.rateOverTime) * Time::ToSeconds(ticks);
        const double whole = std::floor(m_run->emitCarry);
        m_run->emitCarry -= whole;
        // Compared as doubles before the cast, since converting a double too large for an int is
        // undefined.
        Spawn(whole >= double(capacity()) ? int(capacity()) : int(whole));
    }

    // The burst list may change during play; added entries start with none fired.
    if (m_run->burstFired.size() != emission.bursts.size()) m_run->burstFired.resize(emission.bursts.size(), 0);
    for (size_t i = 0; i < emission.bursts.size(); ++i) {
        const ParticleBurst& burst = emission.bursts[i];
        const int64_t start = Time::ToTicks(burst.time);
        const int64_t interval = std::max(Time::ToTicks(burst.interval), Time::ToTicks(kMinBurstInterval));
        int& fired = m_run->burstFired[i];
        // Zero or negative cycles repeat until the cycle ends.
        while (burst.cycles <= 0 || fired < burst.cycles) {
            // Worked out from the number fired, so a long step catches up on each repeat it
            // covers. With time 0.2, interval 0.1 and a segment from 0 to 0.35, it fires for 0.2
            // and 0.3 and stops at 0.4.
            const int64_t at = start + int64_t(fired) * interval;
            if (at >= t1 || at >= duration) break;
            Spawn(burst.count);
            // Counts even when the pool had no room, so lost particles are not made up later.
            ++fired;
        }
    }

    m_run->timeTicks = t1;
    return ticks;
}

void ParticleSystem::Spawn(int count) {
    if (!main.useAutoRandomSeed) {
        // Every draw below comes from the system's own stream; the global one is put back after.
        const RandomState global = Random::GetState();
        Random::SetState(m_run->ownRandom);
        SpawnDrawn(count);
        // Saved back so that the next spawn continues the stream instead of repeating it.
        m_run->ownRandom = Random::GetState();
        Random::SetState(global);
        return;
    }
    SpawnDrawn(count);
}

void ParticleSystem::SpawnDrawn(int count) {
    // Spawns only what fits: 30 wanted with 190 of 200 live gives 10. The subtraction is unsigned,
    // so the count must never exceed the capacity; EnsurePool keeps it so.
    const size_t n = std::min(size_t(std::max(count, 0)), capacity() - m_run->count);
    if (n == 0) return;

    const glm::quat shapeRotation(glm::radians(shape.rotation));
    const bool world = main.simulationSpace == ParticleSimulationSpace::World;
    const glm::mat4 toWorld = world ? transform().localToWorldMatrix() : glm::mat4(1.0f);
    const glm::quat worldRotation = world ? transform().rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const float coneAngle = glm::radians(std::clamp(shape.angle, 0.0f, 90.0f));

    for (size_t k = 0; k < n; ++k) {
        glm::vec3 position(0.0f);
        glm::vec3 direction(0.0f, 0.0f, 1.0f);
        if (shape.type == ParticleShapeType::Box) {
            // boxSize is the full edge length, centred on the shape's origin. Box particles all
            // leave along the shape's +Z.
            position = glm::vec3(Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f)) *
                       shape.boxSize;
        } else {
            const glm::vec2 disc = Random::insideUnitCircle();
            const float r = glm::length(disc);
            position = glm::vec3(disc * shape.radius, 0.0f);
            if (r > 0.0f) {
                // The tilt grows with the distance from the centre: with an angle of 30, a point
                // halfway out leaves at 15 degrees. The exact centre would divide by zero, so it
                // keeps straight +Z.
                const float theta = coneAngle * r;
                direction = glm::vec3(disc / r * std::sin(theta), std::cos(theta));
            }
        }
        // The offset is added after the rotation, so shape.rotation does not swing it round.
        position = shapeRotation * position + shape.position;
        direction = shapeRotation * direction;
        if (world) {
            position = glm::vec3(toWorld * glm::vec4(position, 1.0f));
            // Directions take the rotation only, so the emitter's scale moves spawn points but
            // does not change the speed.
            direction = worldRotation * direction;
        }

        // The slot may still hold a dropped particle's values, so every array must be written
        // here. The order of the draws below also decides what a seeded system produces.
        const size_t i = m_run->count++;
        m_run->positions[i] = position;
        m_run->lifetimes[i] = main.startLifetime.Evaluate();
        m_run->velocities[i] = direction * main.startSpeed.Evaluate();
        m_run->sizes[i] = main.startSize.Evaluate();
        m_run->colors[i] = main.startColor.Evaluate();
        m_run->ages[i] = 0.0f;
    }
}

void ParticleSystem::StepParticles(float dt) {
    size_t count = m_run->count;
    if (count == 0) return;
    glm::vec3 gravity(0.0f);
    if (main.gravityModifier != 0.0f) {
        gravity = glm::vec3(0.0f, -kGravity * main.gravityModifier, 0.0f);
        // Local velocities are in the emitter's space, so world-down gravity is turned into it;
        // otherwise a tilted emitter's particles would fall sideways.
        if (main.simulationSpace == ParticleSimulationSpace::Local)
            gravity = glm::inverse(transform().rotation()) * gravity;
    }
    const glm::vec3 dv = gravity * dt;

    // Every particle ages and moves in plain loops over the arrays, which the compiler turns into
    // vector code; those past their lifetime are dropped after, as few go in one frame.
    float* ages = m_run->ages.data();
    float* lifetimes = m_run->lifetimes.data();
    bool expired = false;
    for (size_t i = 0; i < count; ++i) {
        const float age = ages[i] + dt;
        ages[i] = age;
        expired |= age >= lifetimes[i] - kAgeEpsilon;
    }
    static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "positions and velocities are read as floats");
    float* position = &m_run->positions.data()->x;
    float* velocity = &m_run->velocities.data()->x;
    // k counts floats, three to a particle. Velocity is updated first and the new value moves the
    // position.
    for (size_t k = 0; k < 3 * count; k += 3) {
        const float vx = velocity[k] + dv.x, vy = velocity[k + 1] + dv.y, vz = velocity[k + 2] + dv.z;
        velocity[k] = vx;
        velocity[k + 1] = vy;
        velocity[k + 2] = vz;
        position[k] += vx * dt;
        position[k + 1] += vy * dt;
        position[k + 2] += vz * dt;
    }
    if (!expired) return;

    // An expired particle's place takes the last live one, which is looked at next.
    glm::vec3* positions = m_run->positions.data();
    glm::vec3* velocities = m_run->velocities.data();
    float* sizes = m_run->sizes.data();
    glm::vec4* colors = m_run->colors.data();
    size_t i = 0;
    // With five particles of which 1 and 4 have expired, 4 is copied into place 1, found expired
    // there too, and replaced by 3, leaving three. The order of particles is therefore not kept.
    while (i < count) {
        if (ages[i] < lifetimes[i] - kAgeEpsilon) {
            ++i;
            continue;
        }
        --count;
        positions[i] = positions[count];
        velocities[i] = velocities[count];
        ages[i] = ages[count];
        lifetimes[i] = lifetimes[count];
        sizes[i] = sizes[count];
        colors[i] = colors[count];
    }
    m_run->count = count;
}

// --- ParticleSimulation ---

void ParticleSimulation::Step(World&) {
    const int64_t ticks = Time::deltaTicks();
    // Advance never adds or removes systems, so the list is stable during the loop.
    for (ParticleSystem* ps : m_systems.items())
        if (ps->m_run->playing || ps->m_run->count > 0) ps->Advance(ticks);
}

// Gives the list access to the index stored in each system, the same one that OnDisable and the
// destructor test.
size_t& ParticleSimulation::SlotOf(ParticleSystem& system) {
    return system.m_run->simIndex;
}

void ParticleSimulation::Add(ParticleSystem& system) {
    m_systems.Add(system);
}

void ParticleSimulation::Remove(ParticleSystem& system) {
    m_systems.Remove(system);
}

}  // namespace engine
