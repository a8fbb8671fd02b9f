// RIFF/WAVE reader: walks the chunks, reads fmt (PCM, IEEE float, or either inside
// WAVE_FORMAT_EXTENSIBLE) and locates data. Nothing is read past the buffer.

#include "engine/audio/AudioClip.h"

#include <fmt/format.h>

#include <climits>

namespace engine::audio_detail {

namespace {

// CheckFmt accepts only the PCM and float tags; the extensible tag merely sends ReadFmt further
// into the chunk for the real one.
constexpr uint16_t kFormatPcm = 0x0001;
constexpr uint16_t kFormatFloat = 0x0003;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Built byte by byte, so p needs no alignment and the host's byte order does not matter: bytes 02
// 01 give 0x0102.
uint16_t U16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or
    // more would reach the sign bit.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Compares exactly four bytes, so the caller must have four readable ones, and the space in "fmt "
// counts.
bool Tag(const uint8_t* p, const char* tag) {
    return p[0] == uint8_t(tag[0]) && p[1] == uint8_t(tag[1]) && p[2] == uint8_t(tag[2]) && p[3] == uint8_t(tag[3]);
}

std::string Printable(const uint8_t* p) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += (p[i] >= 0x20 && p[i] < 0x7F) ? char(p[i]) : '?';
    return s;
}

struct Fmt {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
};

// The caller must already know that size bytes are present at p; the tests here only make sure the
// fixed offsets lie inside the chunk.
bool ReadFmt(const uint8_t* p, uint32_t size, Fmt& f, std::string& reason) {
    if (size < 16) {
        reason = fmt::format("fmt chunk too short ({} bytes)", size);
        return false;
    }
    f.tag = U16(p);
    f.channels = U16(p + 2);
    f.rate = U32(p + 4);
    f.blockAlign = U16(p + 12);
    f.bits = U16(p + 14);
    if (f.tag == kFormatExtensible) {
        if (size < 40) {
            reason = fmt::format("extensible fmt chunk too short ({} bytes)", size);
            return false;
        }
        f.tag = U16(p + 24);  // first two bytes of the sub-format GUID
    }
    return true;
}

// Writes to out only after every test has passed, so a refused format leaves it unchanged.
bool CheckFmt(const Fmt& f, AudioClip::Info& out, std::string& reason) {
    if (f.tag != kFormatPcm && f.tag != kFormatFloat) {
        reason = fmt::format("unsupported wav encoding (format tag 0x{:04X})", f.tag);
        return false;
    }
    if (f.channels == 0) {
        reason = "fmt chunk gives zero channels";
        return false;
    }
    // The upper bound keeps the cast to int below from overflowing.
    if (f.rate == 0 || f.rate > uint32_t(INT_MAX)) {
        reason = fmt::format("invalid sample rate {}", f.rate);
        return false;
    }
    SampleFormat format = SampleFormat::None;
    if (f.tag == kFormatPcm) {
        switch (f.bits) {
            case 8:
                format = SampleFormat::PcmU8;
                break;
            case 16:
                format = SampleFormat::PcmS16;
                break;
            case 24:
                format = SampleFormat::PcmS24;
                break;
            case 32:
                format = SampleFormat::PcmS32;
                break;
            // Other widths leave format at None, and the shared test below refuses them together
            // with unsupported float widths.
            default:
                break;
        }
    } else {
        if (f.bits == 32) format = SampleFormat::Float32;
        if (f.bits == 64) format = SampleFormat::Float64;
    }
    if (format == SampleFormat::None) {
        reason = fmt::format("unsupported {} bits per sample for {}", f.bits, f.tag == kFormatPcm ? "PCM" : "float");
        return false;
    }
    // 16-bit stereo needs 2 x (16 / 8) = 4. With zero channels and odd widths already refused, a
    // match also means blockAlign is not zero, which DecodeWav relies on when it divides. The
    // product is 32 bits wide, so 8192 channels of 64 bits give 65536, which no 16-bit blockAlign
    // can match.
    const uint32_t expectedAlign = uint32_t(f.channels) * (f.bits / 8u);
    if (f.blockAlign != expectedAlign) {
        reason = fmt::format("block align {} does not match {} channels of {} bits", f.blockAlign, f.channels, f.bits);
        return false;
    }
    out.channels = f.channels;
    out.frequency = int(f.rate);
    out.format = format;
    return true;
}

}  // namespace

bool DecodeWav(std::span<const uint8_t> bytes, AudioClip::Info& out, std::string& reason) {
    const uint8_t* b = bytes.data();
    const size_t size = bytes.size();
    // Twelve bytes cover the RIFF id, the size and the WAVE id read next.
    if (size < 12) {
        reason = fmt::format("truncated RIFF header ({} bytes)", size);
        return false;
    }
    if (!Tag(b, "RIFF") || !Tag(b + 8, "WAVE")) {
        reason = "not a RIFF/WAVE file";
        return false;
    }
    // The RIFF size bounds the chunks when it is smaller than the file (trailing bytes are not
    // chunks); a larger one is common in files that were cut or streamed, and the data check
    // below reports the truncation that matters.
    const uint64_t riffEnd = uint64_t(U32(b + 4)) + 8;
    // The size field does not count the first 8 bytes: a field of 36 in a 50-byte file ends the
    // walk at 44. The sum is 64-bit so a huge field cannot wrap, and a result under 12, as from a
    // field of 0, is ignored in favour of the file size.
    const size_t end = riffEnd >= 12 && riffEnd < size ? size_t(riffEnd) : size;

    Fmt f;
    bool haveFmt = false;
    bool haveData = false;
    size_t dataOffset = 0;
    uint64_t dataSize = 0;
    size_t pos = 12;
    // Stops once both chunks are found, in either order, so whatever follows them is not checked.
    // The test is pos < end because the pad byte of an odd last chunk can put pos one past end.
    while (pos < end && !(haveFmt && haveData)) {
        if (end - pos < 8) {
            reason = fmt::format("truncated chunk header at offset {}", pos);
            return false;
        }
        const uint8_t* chunk = b + pos;
        const uint32_t chunkSize = U32(chunk + 4);
        const size_t body = pos + 8;
        // Cannot underflow, since the 8 header bytes were just found to be present.
        const size_t present = end - body;
        if (Tag(chunk, "fmt ")) {
            if (chunkSize > present) {
                reason = fmt::format("fmt chunk is truncated ({} bytes declared, {} present)", chunkSize, present);
                return false;
            }
            // The first fmt chunk wins; a repeated one is only checked for length.
            if (!haveFmt && !ReadFmt(b + body, chunkSize, f, reason)) return false;
            haveFmt = true;
        } else if (Tag(chunk, "data")) {
            if (chunkSize > present) {
                reason = fmt::format("data chunk is truncated ({} bytes declared, {} present)", chunkSize, present);
                return false;
            }
            if (!haveData) {
                dataOffset = body;
                dataSize = chunkSize;
            }
            haveData = true;
        } else if (chunkSize > present) {
            reason = fmt::format("chunk '{}' at offset {} runs past the end of the file", Printable(chunk), pos);
            return false;
        }
        // Chunks are padded to an even size; a missing final pad byte is tolerated.
        pos = body + chunkSize + (chunkSize & 1u);
    }
    if (!haveFmt) {
        reason = "no fmt chunk";
        return false;
    }
    if (!haveData) {
        reason = "no data chunk";
        return false;
    }
    // Has to succeed before the division below, because it rules out a zero blockAlign.
    if (!CheckFmt(f, out, reason)) return false;

    out.encoding = AudioEncoding::Wav;
    // A partial sample frame at the end is not sound; it is left out.
    out.samples = int64_t(dataSize / f.blockAlign);
    out.pcmOffset = dataOffset;
    // Taken from whole sample frames, not from dataSize: 10 bytes with a block align of 4 give 2
    // samples and 8 bytes. An empty data chunk gives 0 samples and still succeeds.
    out.pcmSize = size_t(out.samples) * f.blockAlign;
    return true;
}

}  // namespace engine::audio_detail
