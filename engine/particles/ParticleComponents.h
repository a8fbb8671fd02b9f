#pragma once
// Scene data for particle systems. RegisterParticleComponents adds "ParticleSystem" with its
// three setting groups, each an object whose keys are the C++ field names:
//
//   {"type": "ParticleSystem", "fields": {
//      "main": {"duration": 1, "looping": false, "startLifetime": [0.5, 1], "startSpeed": 3,
//               "startSize": 0.2, "startColor": ["#FFFFFF", "#FFCC00"], "gravityModifier": 1,
//               "simulationSpace": "World", "playOnAwake": true, "maxParticles": 200},
//      "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 30, "cycles": 1, "interval": 0.01}]},
//      "shape": {"type": "Box", "boxSize": [2, 0.1, 2], "position": [0, 3, 0], "rotation": [90, 0, 0]}}}
//
// A MinMaxFloat is a number or [min, max]; a MinMaxColor is a colour or [colour, colour].
// Keys left out keep their defaults; an unknown key is one error line, and so is a
// "maxParticles" outside 0..100000 (the pool is allocated whole), which keeps its default.

#include "engine/data/ComponentRegistry.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {

void RegisterParticleComponents(ComponentRegistry& registry);

template <>
struct FieldCodec<MinMaxFloat> {
    static constexpr bool kHasRefs = false;
    static void Read(MinMaxFloat& out, const nlohmann::json& j, FieldContext& ctx);
};
template <>
struct FieldCodec<MinMaxColor> {
    static constexpr bool kHasRefs = false;
    static void Read(MinMaxColor& out, const nlohmann::json& j, FieldContext& ctx);
};
template <>
struct FieldCodec<ParticleBurst> {
    static constexpr bool kHasRefs = false;
    static void Read(ParticleBurst& out, const nlohmann::json& j, FieldContext& ctx);
};
template <>
struct FieldCodec<ParticleMainModule> {
    static constexpr bool kHasRefs = false;
    static void Read(ParticleMainModule& out, const nlohmann::json& j, FieldContext& ctx);
};
template <>
struct FieldCodec<ParticleEmissionModule> {
    static constexpr bool kHasRefs = false;
    static void Read(ParticleEmissionModule& out, const nlohmann::json& j, FieldContext& ctx);
};
template <>
struct FieldCodec<ParticleShapeModule> {
    static constexpr bool kHasRefs = false;
    static void Read(ParticleShapeModule& out, const nlohmann::json& j, FieldContext& ctx);
};

}  // namespace engine
