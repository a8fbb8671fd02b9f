#pragma once
// Audio clips as assets: once registered, an address ending in ".wav" or ".mp3" loads as an
// AudioClip through the asset loader (Assets::LoadAsync<AudioClip>("Sound/Se/Hit.wav")).
// A broken file fails the load with the decoder's reason, which the loader logs once with the
// address. The format is taken from the file's bytes, then from the address's extension.

namespace engine {

class AssetLoader;

// Registers the AudioClip type with `loader`.
void RegisterAudioAssetTypes(AssetLoader& loader);
// The same for the current world's loader.
void RegisterAudioAssetTypes();

}  // namespace engine
