/*
 * Reads the scene-data JSON of a particle system into its setting structs.
 * RegisterParticleComponents names the enum values and the component's three fields; the codec of
 * each setting group then hands a key table to ReadObject, which passes every known key's value to
 * the codec of that member's type, so ranges, colours and bursts are read by the other codecs
 * here. Errors go to the FieldContext and reading carries on with the next key. Members are
 * written in place, so a key that is absent leaves its member as it was.
 */
#include "engine/particles/ParticleComponents.h"

#include "engine/data/JsonText.h"

#include <fmt/format.h>

#include <functional>
#include <initializer_list>

namespace engine {

namespace {

// Limits values from scene data only; code that sets maxParticles directly does not pass through
// this check.
constexpr int kMaxParticlesFromData = 100'000;

// One key of a settings object and how to read it.
template <typename S>
struct Key {
    const char* name;
    // Type-erased, so that keys for members of different types fit in one list for S.
    std::function<void(S&, const nlohmann::json&, FieldContext&)> read;
};

// Deduces V from the member pointer, which picks the FieldCodec that reads the value.
template <typename S, typename V>
Key<S> K(const char* name, V S::*member) {
    return {name,
            [member](S& s, const nlohmann::json& j, FieldContext& ctx) { FieldCodec<V>::Read(s.*member, j, ctx); }};
}

// Walks the keys of the JSON rather than the table: that is how an unknown key gets noticed, while
// one left out costs nothing and changes nothing.
template <typename S>
void ReadObject(S& out, const nlohmann::json& j, FieldContext& ctx, std::initializer_list<Key<S>> keys) {
    if (!j.is_object()) {
        ctx.Error(std::string("expected an object, got ") + JsonKindName(j));
        return;
    }
    for (const auto& [name, value] : j.items()) {
        const Key<S>* key = nullptr;
        for (const Key<S>& k : keys)
            if (name == k.name) key = &k;
        if (!key) {
            ctx.Error("unknown key " + detail::Quote(name));
            continue;
        }
        key->read(out, value, ctx);
    }
}

// Tells one colour from a pair by the first element alone: [1, 0, 0, 1] starts with a number and
// is a colour, while ["#FFFFFF", "#FFCC00"] starts with a string and is a pair. An empty array is
// neither, so the caller reports it.
bool IsColor(const nlohmann::json& j) {
    return j.is_string() || (j.is_array() && !j.empty() && j[0].is_number());
}

bool ReadColorVec(const nlohmann::json& j, glm::vec4& out, FieldContext& ctx) {
    Color c;
    if (!detail::ReadColor(j, c, ctx)) return false;
    out = glm::vec4(c.r, c.g, c.b, c.a);
    return true;
}

}  // namespace

void FieldCodec<MinMaxFloat>::Read(MinMaxFloat& out, const nlohmann::json& j, FieldContext& ctx) {
    if (j.is_number()) {
        float v = 0.0f;
        FieldCodec<float>::Read(v, j, ctx);
        out = MinMaxFloat(v);
        return;
    }
    float range[2] = {0.0f, 0.0f};
    if (!j.is_array() || j.size() != 2) {
        ctx.Error(std::string("expected a number or [min, max], got ") + JsonKindName(j));
        return;
    }
    // Assigned only when both numbers were read, so a bad element leaves the old range in place.
    if (detail::ReadFloats(j, range, 2, ctx)) out = MinMaxFloat(range[0], range[1]);
}

void FieldCodec<MinMaxColor>::Read(MinMaxColor& out, const nlohmann::json& j, FieldContext& ctx) {
    if (IsColor(j)) {
        glm::vec4 c;
        if (ReadColorVec(j, c, ctx)) out = MinMaxColor(c);
        return;
    }
    if (!j.is_array() || j.size() != 2) {
        ctx.Error(std::string("expected a colour or [colour, colour], got ") + JsonKindName(j));
        return;
    }
    glm::vec4 a, b;
    // The second colour is not read once the first has failed, and the old value stays unless both
    // are good.
    if (ReadColorVec(j[0], a, ctx) && ReadColorVec(j[1], b, ctx)) out = MinMaxColor(a, b);
}

void FieldCodec<ParticleBurst>::Read(ParticleBurst& out, const nlohmann::json& j, FieldContext& ctx) {
    using B = ParticleBurst;
    ReadObject<B>(out, j, ctx,
                  {K("time", &B::time), K("count", &B::count), K("cycles", &B::cycles), K("interval", &B::interval)});
}

void FieldCodec<ParticleMainModule>::Read(ParticleMainModule& out, const nlohmann::json& j, FieldContext& ctx) {
    using M = ParticleMainModule;
    // ReadObject writes straight into `out`, so the old limit has to be saved first. With 200 held
    // and 200000 in the file, the check below reports the error and puts 200 back; the other keys
    // keep what was read.
    const int previousMax = out.maxParticles;
    ReadObject<M>(out, j, ctx,
                  {K("duration", &M::duration), K("looping", &M::looping), K("startLifetime", &M::startLifetime),
                   K("startSpeed", &M::startSpeed), K("startSize", &M::startSize), K("startColor", &M::startColor),
                   K("gravityModifier", &M::gravityModifier), K("simulationSpace", &M::simulationSpace),
                   K("playOnAwake", &M::playOnAwake), K("maxParticles", &M::maxParticles),
                   K("useAutoRandomSeed", &M::useAutoRandomSeed), K("randomSeed", &M::randomSeed)});
    // The pool is allocated at once: a broken file must not ask for gigabytes.
    if (out.maxParticles < 0 || out.maxParticles > kMaxParticlesFromData) {
        ctx.Error(
            fmt::format("maxParticles must be between 0 and {}, got {}", kMaxParticlesFromData, out.maxParticles));
        out.maxParticles = previousMax;
    }
}

void FieldCodec<ParticleEmissionModule>::Read(ParticleEmissionModule& out, const nlohmann::json& j, FieldContext& ctx) {
    using E = ParticleEmissionModule;
    ReadObject<E>(out, j, ctx, {K("rateOverTime", &E::rateOverTime), K("bursts", &E::bursts)});
}

void FieldCodec<ParticleShapeModule>::Read(ParticleShapeModule& out, const nlohmann::json& j, FieldContext& ctx) {
    using S = ParticleShapeModule;
    ReadObject<S>(out, j, ctx,
                  {K("type", &S::type), K("angle", &S::angle), K("radius", &S::radius), K("boxSize", &S::boxSize),
                   K("position", &S::position), K("rotation", &S::rotation)});
}

// The Field calls instantiate FieldCodec for the three group types, so the specialisations
// declared in the header must be visible here.
void RegisterParticleComponents(ComponentRegistry& registry) {
    registry.AddEnum<ParticleShapeType>({{"Box", ParticleShapeType::Box}, {"Cone", ParticleShapeType::Cone}});
    registry.AddEnum<ParticleSimulationSpace>(
        {{"Local", ParticleSimulationSpace::Local}, {"World", ParticleSimulationSpace::World}});
    registry.Add<ParticleSystem>("ParticleSystem")
        .Field("main", &ParticleSystem::main)
        .Field("emission", &ParticleSystem::emission)
        .Field("shape", &ParticleSystem::shape);
}

}  // namespace engine
