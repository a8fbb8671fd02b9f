#include "engine/audio/AudioComponents.h"

#include "engine/assets/AssetLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <string>
#include <unordered_map>

namespace engine {
namespace {

// Clips that scene data named, kept with the world.
class ReferencedClips final : public WorldSystem {
public:
    SystemPhase Phase() const override { return SystemPhase::Render; }
    int Order() const override { return 1003; }
    void Step(World&) override {}

    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips;
};

}  // namespace

std::shared_ptr<const AudioClip> ReferencedAudioClip(const std::string& address, std::string& error) {
    World* world = World::Current();
    if (!world) {
        error = "no world to load it in";
        return nullptr;
    }
    auto& cache = world->GetSystem<ReferencedClips>().clips;
    if (auto it = cache.find(address); it != cache.end()) return it->second;
    std::vector<uint8_t> bytes;
    if (!world->GetSystem<AssetLoader>().ReadNow(address, bytes, error)) return nullptr;
    std::string message;
    std::shared_ptr<const AudioClip> clip = AudioClip::FromBytes(std::move(bytes), address, &message);
    if (!clip) {
        // The caller names the address: keep only the reason.
        const std::string prefix = address + ": ";
        error = message.starts_with(prefix) ? message.substr(prefix.size()) : message;
        return nullptr;
    }
    cache.emplace(address, clip);
    return clip;
}

void FieldCodec<std::shared_ptr<const AudioClip>>::Read(std::shared_ptr<const AudioClip>& out, const nlohmann::json& j,
                                                        FieldContext& ctx) {
    out = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) {
        ctx.Error(std::string("expected the asset address of a sound, got ") + JsonKindName(j));
        return;
    }
    const std::string& address = j.get_ref<const std::string&>();
    if (address.empty()) return;
    std::string error;
    out = ReferencedAudioClip(address, error);
    if (!out) ctx.Error("clip " + detail::Quote(address) + ": " + error);
}

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Add<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::m_clip)
        .Field("volume", &AudioSource::m_volume,
               [](float v) -> std::string {
                   return v >= 0.0f && v <= 1.0f ? "" : fmt::format("must be between 0 and 1, got {}", v);
               })
        .Field("loop", &AudioSource::m_loop)
        .Field("playOnAwake", &AudioSource::m_playOnAwake);
}

}  // namespace engine
