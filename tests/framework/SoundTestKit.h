#pragma once
// A temporary asset folder for the sound and resource manager tests, with the asset loader
// pointed at it, audio clips registered as an asset type and a silent audio backend installed.
// Sound files are small 16-bit mono wav files written by the test.

#include "engine/assets/Assets.h"
#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioSystem.h"
#include "platform/headless/SilentAudioBackend.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace test {

// The bytes of a silent 16-bit mono PCM wav file of `seconds` at `rate` Hz.
inline std::vector<uint8_t> WavBytes(double seconds, uint32_t rate = 8000) {
    const uint32_t frames = uint32_t(std::llround(seconds * rate));
    const uint32_t dataSize = frames * 2;
    std::vector<uint8_t> b;
    auto put = [&b](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    auto tag = [&b](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    put(36 + dataSize, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(rate, 4);
    put(rate * 2, 4);  // byte rate
    put(2, 2);         // block align
    put(16, 2);        // bits
    tag("data");
    put(dataSize, 4);
    b.resize(b.size() + dataSize, 0);
    return b;
}

class AssetFolderTest : public WorldTest {
protected:
    AssetFolderTest() {
        engine::Assets::SetRoot(root);
        engine::RegisterAudioAssetTypes();
        auto backend = std::make_unique<platform::SilentAudioBackend>(64);
        silent = backend.get();
        world.GetSystem<engine::AudioSystem>().SetBackend(std::move(backend));
    }
    void WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes) const { tmp.Write(relative, bytes); }
    void WriteText(const std::string& relative, const std::string& text) const { tmp.Write(relative, text); }
    // A wav clip; the decoder reads the format from the bytes, so music files named ".mp3" may
    // hold wav data as well.
    void WriteClip(const std::string& relative, double seconds) const { WriteFile(relative, WavBytes(seconds)); }

    // Voices of the silent backend that play the clip named `clipName` (voice ids count up from 1).
    std::vector<engine::VoiceId> VoicesOf(const std::string& clipName, engine::VoiceId upTo = 64) const {
        std::vector<engine::VoiceId> out;
        for (engine::VoiceId id = 1; id <= upTo; ++id)
            if (const engine::AudioClip* clip = silent->Clip(id); clip && clip->name() == clipName) out.push_back(id);
        return out;
    }

    const TempFolder tmp{"sound"};
    const std::filesystem::path root = tmp.path();
    platform::SilentAudioBackend* silent = nullptr;
};

}  // namespace test
