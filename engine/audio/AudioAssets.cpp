/*
 * Teaches an asset loader to turn file bytes into audio clips through AudioClip::FromBytes, either
 * for a given loader or for the current world's.
 */
#include "engine/audio/AudioAssets.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"

namespace engine {

void RegisterAudioAssetTypes(AssetLoader& loader) {
    loader.RegisterType<AudioClip>("AudioClip",
                                   [](std::vector<uint8_t>& bytes, const std::string& address, std::string& error) {
                                       std::string message;
                                       auto clip = AudioClip::FromBytes(std::move(bytes), address, &message);
                                       // The loader names the address itself: keep only the reason.
                                       const std::string prefix = address + ": ";
                                       // For "Hit.wav", the message "Hit.wav: not a wav or mp3
                                       // file" is cut to "not a wav or mp3 file". After a success
                                       // the message is empty, so the error is too.
                                       error = message.starts_with(prefix) ? message.substr(prefix.size()) : message;
                                       return clip;
                                   });
}

void RegisterAudioAssetTypes() {
    RegisterAudioAssetTypes(Assets::Loader());
}

}  // namespace engine
