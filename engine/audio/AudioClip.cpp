/*
 * Turns sound-file bytes, or a request for silence, into an immutable clip. File data ends up in
 * the FromBytes overload that takes over a vector: it picks a decoder, which fills an Info, and
 * hands Info and bytes to Make. Info locates the samples by offset and size, so one buffer serves
 * both pcm() and encoded(). Create skips decoding and fills Info itself.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ports/FileSystem.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

// A dot before the last separator belongs to a folder, so "v1.2/Hit" has no extension. The result
// keeps its dot, as in ".wav".
std::string LowerExtension(std::string_view label) {
    const size_t slash = label.find_last_of("/\\");
    const size_t dot = label.find_last_of('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    std::string ext(label.substr(dot));
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// "Sound/Se/Hit.wav" gives "Hit"; a name whose only dot comes first, such as ".wav", is kept whole
// rather than becoming empty.
std::string Stem(std::string_view label) {
    const size_t slash = label.find_last_of("/\\");
    std::string_view file = slash == std::string_view::npos ? label : label.substr(slash + 1);
    const size_t dot = file.find_last_of('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot));
}

bool LooksLikeMp3(std::span<const uint8_t> b) {
    if (b.size() >= 3 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') return true;
    // An MPEG frame starts with eleven set bits: 0xFF and the top three of the next byte, so FF FB
    // passes and FF 1B does not.
    return b.size() >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0;
}

bool IsRiff(std::span<const uint8_t> b) {
    return b.size() >= 4 && b[0] == 'R' && b[1] == 'I' && b[2] == 'F' && b[3] == 'F';
}

}  // namespace

int64_t SamplesToTicks(int64_t samples, int frequency) {
    if (samples <= 0 || frequency <= 0) return 0;
    // Split so that neither product overflows: samples = q * frequency + r.
    const int64_t q = samples / frequency;
    const int64_t r = samples % frequency;
    // Adding half the frequency rounds the remainder to the nearest tick. 66150 samples at 44100
    // Hz give q = 1 and r = 22050: one second plus half of one.
    return q * Time::kTicksPerSecond + (r * Time::kTicksPerSecond + frequency / 2) / frequency;
}

double AudioClip::length() const {
    return m_frequency > 0 ? double(m_samples) / double(m_frequency) : 0.0;
}

int AudioClip::bitsPerSample() const {
    switch (m_format) {
        case SampleFormat::PcmU8:
            return 8;
        case SampleFormat::PcmS16:
            return 16;
        case SampleFormat::PcmS24:
            return 24;
        case SampleFormat::PcmS32:
        case SampleFormat::Float32:
            return 32;
        case SampleFormat::Float64:
            return 64;
        case SampleFormat::None:
            break;
    }
    return 0;
}

// The view points into the clip's own buffer, so it must not outlive the clip. subspan does not
// check its arguments: Info's offset and size have to lie within the bytes.
std::span<const uint8_t> AudioClip::pcm() const {
    return std::span<const uint8_t>(m_bytes).subspan(m_pcmOffset, m_pcmSize);
}

std::span<const uint8_t> AudioClip::encoded() const {
    return m_encoded ? std::span<const uint8_t>(m_bytes) : std::span<const uint8_t>();
}

std::shared_ptr<AudioClip> AudioClip::Make(std::string name, const Info& info, std::vector<uint8_t> bytes,
                                           bool encoded) {
    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_name = std::move(name);
    clip->m_encoding = info.encoding;
    clip->m_channels = info.channels;
    clip->m_frequency = info.frequency;
    clip->m_samples = info.samples;
    clip->m_lengthTicks = SamplesToTicks(info.samples, info.frequency);
    clip->m_format = info.format;
    clip->m_bytes = std::move(bytes);
    clip->m_pcmOffset = info.pcmOffset;
    clip->m_pcmSize = info.pcmSize;
    clip->m_encoded = encoded;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::vector<uint8_t>&& bytes, std::string_view label,
                                                std::string* error) {
    const std::span<const uint8_t> view(bytes);
    const std::string ext = LowerExtension(label);
    Info info;
    std::string reason;
    bool ok = false;
    // The RIFF mark is tested before the extension, so a wav file named "Hit.mp3" still reaches
    // the wav decoder.
    if (IsRiff(view)) {
        ok = audio_detail::DecodeWav(view, info, reason);
    } else if (ext == ".mp3" || LooksLikeMp3(view)) {
        ok = audio_detail::DecodeMp3(view, info, reason);
    } else if (ext == ".wav") {
        ok = audio_detail::DecodeWav(view, info, reason);
    } else {
        reason = "not a wav or mp3 file";
    }
    if (!ok) {
        if (error) *error = std::string(label) + ": " + reason;
        return nullptr;
    }
    // The bytes move only after decoding has succeeded; a failed call leaves the caller's vector
    // untouched. Info holds offsets, not pointers, so it stays right after the move.
    return Make(Stem(label), info, std::move(bytes), true);
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::span<const uint8_t> bytes, std::string_view label,
                                                std::string* error) {
    return FromBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()), label, error);
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(FileSystem& files, const std::filesystem::path& folder,
                                               std::string_view address, std::string* error) {
    const std::string label = (folder / std::filesystem::path(address)).generic_string();
    FileResult read = files.ReadAsset(folder, address);
    if (!read) {
        if (error) *error = label + ": " + read.error;
        return nullptr;
    }
    return FromBytes(std::move(read.bytes), label, error);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int64_t lengthSamples, int channels, int frequency) {
    // Cap the silent buffer (2^31 bytes) so a wild length cannot exhaust memory.
    constexpr int64_t kMaxBytes = int64_t(1) << 31;
    // The channel test must come before the division, which would otherwise divide by zero. For
    // stereo the cap is 2^31 / 4 = 536870912 frames; a length of 0 is accepted and gives an empty
    // clip.
    if (lengthSamples < 0 || channels < 1 || frequency < 1 || channels > 65535 ||
        lengthSamples > kMaxBytes / (2 * int64_t(channels))) {
        Log::Error("[AudioClip] {0}: cannot create a clip of {1} samples, {2} channels at {3} Hz", name, lengthSamples,
                   channels, frequency);
        return nullptr;
    }
    Info info;
    info.encoding = AudioEncoding::Generated;
    info.channels = channels;
    info.frequency = frequency;
    info.samples = lengthSamples;
    info.format = SampleFormat::PcmS16;
    // Two bytes a sample: 22050 stereo frames take 88200 bytes.
    info.pcmSize = size_t(lengthSamples) * size_t(channels) * 2;
    return Make(std::move(name), info, std::vector<uint8_t>(info.pcmSize, 0), false);
}

}  // namespace engine
