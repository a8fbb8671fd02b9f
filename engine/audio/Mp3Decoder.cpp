// MPEG audio frame walker: skips ID3v2 tags, finds the first frame (confirmed by the frame that
// follows it), reads a Xing/Info or VBRI header in that frame, and counts the complete frames
// that follow. Samples per frame: 384 (layer I), 1152 (layer II, MPEG-1 layer III), 576 (MPEG-2
// and 2.5 layer III). The length is frames x samples per frame; encoder delay and padding of a
// LAME tag are not taken off. Nothing is read past the buffer.

#include "engine/audio/AudioClip.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

namespace engine::audio_detail {

namespace {

struct FrameHeader {
    int version = 0;  // 1, 2, or 25 for MPEG-2.5
    int layer = 0;    // 1..3
    int bitrate = 0;  // bits per second
    int sampleRate = 0;
    int channels = 0;
    int frameBytes = 0;
    int samples = 0;  // per frame

    bool SameStream(const FrameHeader& o) const {
        return version == o.version && layer == o.layer && sampleRate == o.sampleRate;
    }
};

constexpr int kBitrates[5][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, -1},  // V1 L1
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, -1},     // V1 L2
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1},      // V1 L3
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, -1},     // V2 L1
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1},          // V2 L2, L3
};
constexpr int kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};

// The 4-byte frame header at p; nullopt unless every field is valid. Free-format frames
// (bitrate index 0) carry no length and are not accepted.
std::optional<FrameHeader> ParseHeader(const uint8_t* p) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return std::nullopt;
    const int versionBits = (p[1] >> 3) & 3;
    const int layerBits = (p[1] >> 1) & 3;
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    const int padding = (p[2] >> 1) & 1;
    const int mode = p[3] >> 6;
    if (versionBits == 1 || layerBits == 0 || rateIndex == 3 || bitrateIndex == 0 || bitrateIndex == 15)
        return std::nullopt;

    FrameHeader h;
    h.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    h.layer = 4 - layerBits;
    const int row = h.version == 1 ? h.layer - 1 : (h.layer == 1 ? 3 : 4);
    h.bitrate = kBitrates[row][bitrateIndex] * 1000;
    h.sampleRate = kRates[h.version == 1 ? 0 : h.version == 2 ? 1 : 2][rateIndex];
    h.channels = mode == 3 ? 1 : 2;
    if (h.layer == 1) {
        h.samples = 384;
        h.frameBytes = (12 * h.bitrate / h.sampleRate + padding) * 4;
    } else if (h.layer == 2 || h.version == 1) {
        h.samples = 1152;
        h.frameBytes = 144 * h.bitrate / h.sampleRate + padding;
    } else {
        h.samples = 576;
        h.frameBytes = 72 * h.bitrate / h.sampleRate + padding;
    }
    return h;
}

uint32_t U32BE(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

bool Tag(const uint8_t* p, const char* tag) {
    return p[0] == uint8_t(tag[0]) && p[1] == uint8_t(tag[1]) && p[2] == uint8_t(tag[2]) && p[3] == uint8_t(tag[3]);
}

class Walker {
public:
    explicit Walker(std::span<const uint8_t> bytes) : b(bytes.data()), size(bytes.size()) {}

    // A frame header at `pos` whose frame fits in the file.
    std::optional<FrameHeader> FrameAt(size_t pos) const {
        if (pos > size || size - pos < 4) return std::nullopt;
        auto h = ParseHeader(b + pos);
        if (!h || size_t(h->frameBytes) > size - pos) return std::nullopt;
        return h;
    }

    // A frame at `pos` that is followed by another frame of the same stream, or that ends the
    // file: a lone sync pattern inside other data is not taken for a frame.
    std::optional<FrameHeader> ConfirmedFrameAt(size_t pos, const FrameHeader* stream) const {
        auto h = FrameAt(pos);
        if (!h || (stream && !h->SameStream(*stream))) return std::nullopt;
        const size_t next = pos + size_t(h->frameBytes);
        if (next == size) return h;
        auto n = FrameAt(next);
        if (n && n->SameStream(*h)) return h;
        return std::nullopt;
    }

    // The next confirmed frame at or after `pos`, or nullopt.
    std::optional<FrameHeader> Sync(size_t& pos, const FrameHeader* stream) const {
        for (; pos + 4 <= size; ++pos) {
            if (b[pos] != 0xFF) continue;
            if (auto h = ConfirmedFrameAt(pos, stream)) return h;
        }
        return std::nullopt;
    }

    // Frame count from a Xing/Info or VBRI header in the frame at `pos`, or -1 if there is none
    // (0 when the header is there but gives no count). Such a frame carries no audio.
    int64_t InfoFrames(size_t pos, const FrameHeader& h) const {
        const size_t end = pos + size_t(h.frameBytes);
        const size_t sideInfo = h.version == 1 ? (h.channels == 1 ? 17 : 32) : (h.channels == 1 ? 9 : 17);
        const size_t xing = pos + 4 + sideInfo;
        if (xing + 8 <= end && (Tag(b + xing, "Xing") || Tag(b + xing, "Info"))) {
            const uint32_t flags = U32BE(b + xing + 4);
            if ((flags & 1u) && xing + 12 <= end) return U32BE(b + xing + 8);
            return 0;
        }
        const size_t vbri = pos + 4 + 32;
        if (vbri + 18 <= end && Tag(b + vbri, "VBRI")) return U32BE(b + vbri + 14);
        return -1;
    }

    const uint8_t* b;
    size_t size;
};

// Skips the ID3v2 tags at the start; false (with the reason) for a broken tag.
bool SkipId3v2(const uint8_t* b, size_t size, size_t& pos, std::string& reason) {
    while (size - pos >= 3 && b[pos] == 'I' && b[pos + 1] == 'D' && b[pos + 2] == '3') {
        if (size - pos < 10) {
            reason = "truncated ID3v2 tag header";
            return false;
        }
        const uint8_t* t = b + pos;
        if ((t[6] | t[7] | t[8] | t[9]) & 0x80) {
            reason = "malformed ID3v2 tag size";
            return false;
        }
        const uint64_t body = uint64_t(t[6]) << 21 | uint64_t(t[7]) << 14 | uint64_t(t[8]) << 7 | t[9];
        const uint64_t total = 10 + body + ((t[5] & 0x10) ? 10 : 0);  // footer flag
        if (total > size - pos) {
            reason = fmt::format("ID3v2 tag runs past the end of the file ({} bytes declared, {} present)", total,
                                 size - pos);
            return false;
        }
        pos += size_t(total);
    }
    return true;
}

}  // namespace

bool DecodeMp3(std::span<const uint8_t> bytes, AudioClip::Info& out, std::string& reason) {
    Walker w(bytes);
    size_t pos = 0;
    if (!SkipId3v2(w.b, w.size, pos, reason)) return false;

    auto first = w.Sync(pos, nullptr);
    if (!first) {
        reason = "no MPEG audio frame found";
        return false;
    }
    const FrameHeader stream = *first;
    const int64_t claimed = w.InfoFrames(pos, stream);
    if (claimed >= 0) pos += size_t(stream.frameBytes);

    // Count complete frames; junk between frames is skipped to the next confirmed frame, and the
    // walk ends at trailing data (ID3v1, APE tags) or at a truncated last frame.
    int64_t frames = 0;
    int channels = stream.channels;
    while (true) {
        auto h = w.FrameAt(pos);
        if (!h || !h->SameStream(stream)) {
            h = w.Sync(pos, &stream);
            if (!h) break;
        }
        if (frames == 0) channels = h->channels;
        ++frames;
        pos += size_t(h->frameBytes);
    }
    // The header's count bounds the audio; a file cut short holds only the frames it has.
    if (claimed > 0) frames = std::min(frames, claimed);
    if (frames == 0) {
        reason = "no complete MPEG audio frames";
        return false;
    }
    out.encoding = AudioEncoding::Mp3;
    out.channels = channels;
    out.frequency = stream.sampleRate;
    out.samples = frames * stream.samples;
    out.format = SampleFormat::None;
    out.pcmOffset = 0;
    out.pcmSize = 0;
    return true;
}

}  // namespace engine::audio_detail
