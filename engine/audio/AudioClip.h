#pragma once
// AudioClip: one sound asset. Made from the bytes of a wav or mp3 file (the format, the channel
// count, the sample rate and the exact length are read without a decoder library) or in code.
// A clip is immutable once made and shared by the sources and voices that play it.
//
// What a real backend gets: encoded() is the file as loaded (SDL_mixer's Mix_LoadWAV_RW over
// SDL_RWFromConstMem decodes both formats into a chunk); pcm() is the interleaved sample data of
// a wav file or of a clip made in code, in sampleFormat().

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileSystem;

enum class AudioEncoding {
    Generated,  // made in code: silent 16-bit PCM
    Wav,
    Mp3,
};

enum class SampleFormat {
    None,  // mp3: compressed, no PCM kept
    PcmU8,
    PcmS16,
    PcmS24,
    PcmS32,
    Float32,
    Float64,
};

class AudioClip {
public:
    // Reads a wav or mp3 file. `label` names the file in errors and gives the clip its name (the
    // file name without folder and extension); its extension picks the format when the bytes
    // do not tell. On failure: null, and *error (when given) holds one line "<label>: <reason>";
    // nothing is logged here (the asset loader logs the failure once).
    static std::shared_ptr<AudioClip> FromBytes(std::vector<uint8_t>&& bytes, std::string_view label,
                                                std::string* error);
    static std::shared_ptr<AudioClip> FromBytes(std::span<const uint8_t> bytes, std::string_view label,
                                                std::string* error);
    // Reads the file at `address` inside `folder` through `files` and decodes it as FromBytes does
    // (labelled with the file's path).
    static std::shared_ptr<AudioClip> LoadFile(FileSystem& files, const std::filesystem::path& folder,
                                               std::string_view address, std::string* error);
    // A silent 16-bit clip of `lengthSamples` sample frames. Null (and an error line in the log)
    // for a negative length or a channel count or rate below 1.
    static std::shared_ptr<AudioClip> Create(std::string name, int64_t lengthSamples, int channels, int frequency);

    const std::string& name() const { return m_name; }
    AudioEncoding encoding() const { return m_encoding; }
    int channels() const { return m_channels; }
    // Sample rate in Hz.
    int frequency() const { return m_frequency; }
    // Length in sample frames (one sample for each channel).
    int64_t samples() const { return m_samples; }
    // Length in seconds, and exactly in engine ticks (see Time).
    double length() const;
    int64_t lengthTicks() const { return m_lengthTicks; }

    SampleFormat sampleFormat() const { return m_format; }
    // Bits of one sample of one channel; 0 for mp3.
    int bitsPerSample() const;
    // Interleaved PCM (wav and generated clips); empty for mp3.
    std::span<const uint8_t> pcm() const;
    // The file's bytes as loaded; empty for generated clips.
    std::span<const uint8_t> encoded() const;

    // Fields of a decoded file; the decoders fill them.
    struct Info {
        AudioEncoding encoding = AudioEncoding::Generated;
        int channels = 0;
        int frequency = 0;
        int64_t samples = 0;
        SampleFormat format = SampleFormat::None;
        size_t pcmOffset = 0;  // inside the file's bytes
        size_t pcmSize = 0;
    };

private:
    AudioClip() = default;
    static std::shared_ptr<AudioClip> Make(std::string name, const Info& info, std::vector<uint8_t> bytes,
                                           bool encoded);

    std::string m_name;
    AudioEncoding m_encoding = AudioEncoding::Generated;
    int m_channels = 0;
    int m_frequency = 0;
    int64_t m_samples = 0;
    int64_t m_lengthTicks = 0;
    SampleFormat m_format = SampleFormat::None;
    std::vector<uint8_t> m_bytes;
    size_t m_pcmOffset = 0;
    size_t m_pcmSize = 0;
    bool m_encoded = false;  // m_bytes is a file (wav, mp3) rather than bare PCM
};

// Exact length in engine ticks of `samples` sample frames at `frequency` Hz (rounded to the
// nearest tick for rates that do not divide the tick rate).
int64_t SamplesToTicks(int64_t samples, int frequency);

namespace audio_detail {
// Decoders: true and `out` filled, or false and `reason` (without the file's label).
bool DecodeWav(std::span<const uint8_t> bytes, AudioClip::Info& out, std::string& reason);
bool DecodeMp3(std::span<const uint8_t> bytes, AudioClip::Info& out, std::string& reason);
}  // namespace audio_detail

}  // namespace engine
