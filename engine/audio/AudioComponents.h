#pragma once
// Scene data for audio sources. RegisterAudioComponents adds:
//
//   {"type": "AudioSource", "fields": {"clip": "Sound/Se/Goal.wav", "volume": 0.8, "loop": false,
//                                      "playOnAwake": true}}
//
// "clip" is the asset address of a wav or mp3 file. It is read while the scene data is read,
// through the world's catalogue, and shared by every source that names it, so a source with
// "playOnAwake" plays as soon as it wakes. A missing or broken file is one error line naming
// the field, the address and the reason; the source is then left without a clip.
// "volume" is 0..1 (the source clamps it when it plays).

#include "engine/audio/AudioClip.h"
#include "engine/data/ComponentRegistry.h"

#include <memory>
#include <string>

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry);

// The clip at `address` of the current world's catalogue, for scene data: read on the main
// thread the first time it is asked for and kept until the world ends. Null with the reason in
// `error`; a failed address is read again when asked again.
std::shared_ptr<const AudioClip> ReferencedAudioClip(const std::string& address, std::string& error);

template <>
struct FieldCodec<std::shared_ptr<const AudioClip>> {
    static constexpr bool kHasRefs = false;
    static void Read(std::shared_ptr<const AudioClip>& out, const nlohmann::json& j, FieldContext& ctx);
};

}  // namespace engine
