/*
 * Lets scene data describe audio sources: it registers the component's fields and reads a clip
 * field from an asset address. The codec checks the JSON value, and ReferencedAudioClip then
 * requests the clip as a referenced asset, supplying the function that decodes its bytes. A
 * failure comes back as a bare reason, to which the codec adds the address.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/assets/ReferencedAssets.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/JsonText.h"

#include <fmt/format.h>

#include <string>

namespace engine {

std::shared_ptr<const AudioClip> ReferencedAudioClip(const std::string& address, std::string& error) {
    return ReferencedAsset<const AudioClip>(address, error, [&address](std::vector<uint8_t>& bytes, std::string& why) {
        std::string message;
        std::shared_ptr<const AudioClip> clip = AudioClip::FromBytes(std::move(bytes), address, &message);
        if (!clip) {
            // The caller names the address: keep only the reason.
            const std::string prefix = address + ": ";
            why = message.starts_with(prefix) ? message.substr(prefix.size()) : message;
        }
        return clip;
    });
}

void FieldCodec<std::shared_ptr<const AudioClip>>::Read(std::shared_ptr<const AudioClip>& out, const nlohmann::json& j,
                                                        FieldContext& ctx) {
    // Cleared first, so each early return leaves the field without a clip. Null and an empty
    // address mean "no clip" and are no error; other kinds of value are reported.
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
                   // Testing for the accepted range also rejects NaN, for which both comparisons
                   // are false.
                   return v >= 0.0f && v <= 1.0f ? "" : fmt::format("must be between 0 and 1, got {}", v);
               })
        .Field("loop", &AudioSource::m_loop)
        .Field("playOnAwake", &AudioSource::m_playOnAwake);
}

}  // namespace engine
