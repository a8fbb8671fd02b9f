#pragma once
// Byte-built sound files for the audio tests: wav files chunk by chunk, mp3 files as frame
// headers with a zero payload (valid frames of silence).

#include <cstdint>
#include <string>
#include <vector>

namespace audiotest {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
inline void Put32BE(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}
inline void PutTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(tag[i]));
}
inline void PutChunk(Bytes& b, const char* tag, const Bytes& body) {
    PutTag(b, tag);
    Put32(b, uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1) b.push_back(0);
}

// A fmt chunk body: PCM (1), float (3) or, with `extensible`, WAVE_FORMAT_EXTENSIBLE around it.
inline Bytes FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, bool extensible = false) {
    Bytes f;
    const uint16_t align = uint16_t(channels * (bits / 8));
    Put16(f, extensible ? 0xFFFE : tag);
    Put16(f, channels);
    Put32(f, rate);
    Put32(f, rate * align);
    Put16(f, align);
    Put16(f, bits);
    if (extensible) {
        Put16(f, 22);    // extension size
        Put16(f, bits);  // valid bits
        Put32(f, 0);     // channel mask
        Put16(f, tag);   // sub-format GUID: tag, then the fixed tail
        const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        f.insert(f.end(), tail, tail + 14);
    }
    return f;
}

// Sample data whose bytes count up, so a test can tell them apart.
inline Bytes Pattern(size_t size) {
    Bytes d(size);
    for (size_t i = 0; i < size; ++i) d[i] = uint8_t(i * 7 + 1);
    return d;
}

// A RIFF/WAVE file of the given chunks, with a correct RIFF size.
inline Bytes Riff(const std::vector<std::pair<const char*, Bytes>>& chunks) {
    Bytes body;
    PutTag(body, "WAVE");
    for (const auto& [tag, data] : chunks) PutChunk(body, tag, data);
    Bytes b;
    PutTag(b, "RIFF");
    Put32(b, uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

inline Bytes Wav(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t frames) {
    return Riff(
        {{"fmt ", FmtBody(tag, channels, rate, bits)}, {"data", Pattern(size_t(frames) * channels * (bits / 8))}});
}

// --- mp3 ---

struct Mp3Frame {
    int version = 1;  // 1, 2, 25
    int layer = 3;
    int bitrateIndex = 9;  // 128 kbps for MPEG-1 layer III
    int rateIndex = 1;     // 48000 Hz for MPEG-1
    bool mono = false;
    bool padding = false;
};

inline Bytes FrameHeader(const Mp3Frame& f) {
    const int versionBits = f.version == 1 ? 3 : f.version == 2 ? 2 : 0;
    const int layerBits = 4 - f.layer;
    Bytes h(4);
    h[0] = 0xFF;
    h[1] = uint8_t(0xE0 | versionBits << 3 | layerBits << 1 | 1);  // no CRC
    h[2] = uint8_t(f.bitrateIndex << 4 | f.rateIndex << 2 | (f.padding ? 2 : 0));
    h[3] = uint8_t((f.mono ? 3 : 0) << 6);
    return h;
}

// Frame length in bytes, computed here independently of the decoder.
inline size_t FrameBytes(const Mp3Frame& f) {
    static const int v1l3[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int v1l2[] = {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
    static const int v2l3[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const int rates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    const int rate = rates[f.version == 1 ? 0 : f.version == 2 ? 1 : 2][f.rateIndex];
    const int kbps = f.version == 1 ? (f.layer == 3 ? v1l3 : v1l2)[f.bitrateIndex] : v2l3[f.bitrateIndex];
    const int coeff = (f.version == 1 || f.layer == 2) ? 144 : 72;
    return size_t(coeff * kbps * 1000 / rate + (f.padding ? 1 : 0));
}

// One frame: the header and a zero payload (silent side information and main data).
inline Bytes Frame(const Mp3Frame& f) {
    Bytes b = FrameHeader(f);
    b.resize(FrameBytes(f), 0);
    return b;
}

inline void Append(Bytes& b, const Bytes& more) {
    b.insert(b.end(), more.begin(), more.end());
}

inline Bytes Frames(const Mp3Frame& f, int count) {
    Bytes b;
    for (int i = 0; i < count; ++i) Append(b, Frame(f));
    return b;
}

// A Xing ("Xing" or "Info") frame holding a frame count, placed after the side information.
inline Bytes XingFrame(const Mp3Frame& f, uint32_t frames, const char* tag = "Xing") {
    Bytes b = Frame(f);
    const size_t side = f.version == 1 ? (f.mono ? 17 : 32) : (f.mono ? 9 : 17);
    Bytes x;
    PutTag(x, tag);
    Put32BE(x, 0x1);  // frames field present
    Put32BE(x, frames);
    std::copy(x.begin(), x.end(), b.begin() + long(4 + side));
    return b;
}

// A VBRI frame (always 32 bytes after the header).
inline Bytes VbriFrame(const Mp3Frame& f, uint32_t frames) {
    Bytes b = Frame(f);
    Bytes v;
    PutTag(v, "VBRI");
    Put16(v, 0x0100);  // version 1 (big-endian bytes 00 01 are irrelevant here)
    Put16(v, 0);       // delay
    Put16(v, 75);      // quality
    Put32BE(v, uint32_t(b.size()));
    Put32BE(v, frames);
    std::copy(v.begin(), v.end(), b.begin() + 36);
    return b;
}

// An ID3v2.4 tag with `bodySize` zero bytes (syncsafe size), with or without a footer.
inline Bytes Id3v2(uint32_t bodySize, bool footer = false) {
    Bytes b = {'I', 'D', '3', 4, 0, uint8_t(footer ? 0x10 : 0)};
    b.push_back(uint8_t((bodySize >> 21) & 0x7F));
    b.push_back(uint8_t((bodySize >> 14) & 0x7F));
    b.push_back(uint8_t((bodySize >> 7) & 0x7F));
    b.push_back(uint8_t(bodySize & 0x7F));
    b.resize(b.size() + bodySize, 0);
    if (footer) {
        Bytes f = {'3', 'D', 'I', 4, 0, 0x10, b[6], b[7], b[8], b[9]};
        Append(b, f);
    }
    return b;
}

// An ID3v1 tag: "TAG" and 125 bytes of fields.
inline Bytes Id3v1() {
    Bytes b = {'T', 'A', 'G'};
    b.resize(128, ' ');
    return b;
}

}  // namespace audiotest
