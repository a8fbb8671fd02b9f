/*
 * Converts UTF-8 text to bytes of a chosen encoding and back, refusing input that does not convert
 * exactly. Both entry points first check the encoding value, then dispatch to one helper per
 * encoding. ToByteBuffer also validates the whole text up front, and the encoders rely on that
 * when they step through it with NextUtf8. ASCII, UTF-8 and UTF-16 are handled by hand, while the
 * two Japanese encodings go through the Converter wrapper around iconv. Failures are logged with a
 * byte offset into the input and end in std::nullopt, so partial output is never returned.
 */
#include "framework/StringEncoder.h"

#include "engine/core/Log.h"

#include <fmt/format.h>
#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace TavikLib {
namespace {

// Lies above U+10FFFF, so it cannot collide with a decoded character.
constexpr char32_t kNoCodePoint = 0xFFFFFFFF;

const char* DisplayName(StringEncode encode) {
    switch (encode) {
        case StringEncode::ASCII:
            return "ASCII";
        case StringEncode::UTF8:
            return "UTF-8";
        case StringEncode::Unicode:
            return "UTF-16LE";
        case StringEncode::SJis:
            return "Shift_JIS";
        case StringEncode::EUC:
            return "EUC-JP";
    }
    return "?";
}

// Every value other than SJis gives "EUC-JP", so call this only for the two encodings that go
// through iconv.
const char* IconvName(StringEncode encode) {
    return encode == StringEncode::SJis ? "CP932" : "EUC-JP";
}

// Pads to at least four hex digits: 0x41 gives "U+0041" and 0x1F600 gives "U+1F600".
std::string CodePointText(char32_t cp) {
    return fmt::format("U+{:04X}", uint32_t(cp));
}

// The offset counts bytes of the UTF-8 source text, whereas LogInvalidBytes counts bytes of the
// encoded buffer.
void LogNotRepresentable(StringEncode encode, char32_t cp, size_t offset) {
    engine::Log::Error("[StringEncoder] Text cannot be encoded as {0}: {1} at byte {2}", DisplayName(encode),
                       CodePointText(cp), offset);
}

void LogInvalidBytes(StringEncode encode, size_t offset) {
    engine::Log::Error("[StringEncoder] Bytes are not valid {0} at byte {1}", DisplayName(encode), offset);
}

// Reads one code point of strict UTF-8 at `pos` (no overlong forms, no surrogates, at most
// U+10FFFF) and moves `pos` past it; kNoCodePoint when the bytes there are not valid.
char32_t NextUtf8(std::string_view s, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    const uint8_t b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        cp = b0 & 0x1F;
        minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        cp = b0 & 0x0F;
        minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        cp = b0 & 0x07;
        minimum = 0x10000;
    } else {
        // A continuation byte (80 to BF) or a byte from F8 up cannot start a character.
        return kNoCodePoint;
    }
    // The text ends in the middle of a character; this check also keeps the loop below within
    // bounds.
    if (pos + length > s.size()) return kNoCodePoint;
    for (size_t i = 1; i < length; ++i) {
        const uint8_t b = byte(pos + i);
        if ((b & 0xC0) != 0x80) return kNoCodePoint;
        cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum catches overlong forms: C0 AF decodes to 0x2F, which is below 0x80 and belongs
    // in a single byte.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kNoCodePoint;
    pos += length;
    return cp;
}

// Does not check `cp`, so callers must pass a valid code point, never a surrogate. Example: U+00E9
// becomes C3 A9, with 0xE9 >> 6 = 3 in the lead byte and the low six bits, 0x29, in the second.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

// Checks that the text is strict UTF-8; logs the first bad byte.
bool ValidateUtf8Text(std::string_view str) {
    for (size_t pos = 0; pos < str.size();) {
        const size_t at = pos;
        if (NextUtf8(str, pos) == kNoCodePoint) {
            engine::Log::Error("[StringEncoder] Text is not valid UTF-8 at byte {0}", at);
            return false;
        }
    }
    return true;
}

// --- iconv ---

class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (IsOpen()) iconv_close(m_cd);
    }
    // The descriptor is closed in the destructor, so a copy would close it twice.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // iconv_open reports failure as (iconv_t)-1, not as null. Convert must only be called when
    // this is true.
    bool IsOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts all of `in`; on failure returns false and sets `failedAt` to the input offset.
    bool Convert(const char* in, size_t inSize, std::string& out, size_t& failedAt) {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);  // initial shift state
        out.clear();
        // iconv takes a non-const input pointer but does not write to the input.
        char* inPtr = const_cast<char*>(in);
        size_t inLeft = inSize;
        char buffer[256];
        while (inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof(buffer);
            const size_t r = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buffer, size_t(outPtr - buffer));
            // E2BIG only means that the 256-byte buffer is full; iconv has advanced inPtr and
            // inLeft, so the next round continues with an empty buffer. Other errors leave inLeft
            // at the sequence that failed, which gives the offset.
            if (r == static_cast<size_t>(-1) && errno != E2BIG) {
                failedAt = inSize - inLeft;
                return false;
            }
        }
        char* outPtr = buffer;
        size_t outLeft = sizeof(buffer);
        iconv(m_cd, nullptr, nullptr, &outPtr, &outLeft);  // flush a final shift sequence
        out.append(buffer, size_t(outPtr - buffer));
        return true;
    }

private:
    iconv_t m_cd;
};

bool OpenBoth(StringEncode encode, Converter& a, Converter& b) {
    if (a.IsOpen() && b.IsOpen()) return true;
    engine::Log::Error("[StringEncoder] Encoding {0} is not available ({1})", DisplayName(encode), IconvName(encode));
    return false;
}

// Needs text that has passed ValidateUtf8Text: NextUtf8 does not advance on a bad byte, and this
// loop does not test for that.
std::optional<std::vector<uint8_t>> EncodeIconv(std::string_view str, StringEncode encode) {
    Converter encoder(IconvName(encode), "UTF-8");
    Converter decoder("UTF-8", IconvName(encode));
    if (!OpenBoth(encode, encoder, decoder)) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(str.size());
    std::string bytes;
    std::string back;
    size_t failedAt = 0;
    // One character at a time, each checked to come back unchanged: a many-to-one mapping
    // would otherwise change the text silently.
    for (size_t pos = 0; pos < str.size();) {
        const size_t at = pos;
        const char32_t cp = NextUtf8(str, pos);
        const std::string_view ch = str.substr(at, pos - at);
        // The order matters: the decoder reads the bytes the encoder has just produced, and `back`
        // is compared only if both conversions succeeded.
        if (!encoder.Convert(ch.data(), ch.size(), bytes, failedAt) ||
            !decoder.Convert(bytes.data(), bytes.size(), back, failedAt) || back != ch) {
            LogNotRepresentable(encode, cp, at);
            return std::nullopt;
        }
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

std::optional<std::string> DecodeIconv(std::span<const uint8_t> buffer, StringEncode encode) {
    Converter decoder("UTF-8", IconvName(encode));
    if (!decoder.IsOpen()) {
        engine::Log::Error("[StringEncoder] Encoding {0} is not available ({1})", DisplayName(encode),
                           IconvName(encode));
        return std::nullopt;
    }
    std::string out;
    size_t failedAt = 0;
    if (!decoder.Convert(reinterpret_cast<const char*>(buffer.data()), buffer.size(), out, failedAt)) {
        LogInvalidBytes(encode, failedAt);
        return std::nullopt;
    }
    return out;
}

// --- in code ---

std::optional<std::vector<uint8_t>> EncodeAscii(std::string_view str) {
    std::vector<uint8_t> out;
    out.reserve(str.size());
    for (size_t pos = 0; pos < str.size();) {
        const size_t at = pos;
        const char32_t cp = NextUtf8(str, pos);
        // Also true for kNoCodePoint, so nothing but 7-bit values reaches the output.
        if (cp >= 0x80) {
            LogNotRepresentable(StringEncode::ASCII, cp, at);
            return std::nullopt;
        }
        out.push_back(uint8_t(cp));
    }
    return out;
}

// Writes each unit low byte first and expects validated text, as the loop does not test for
// kNoCodePoint.
std::optional<std::vector<uint8_t>> EncodeUtf16(std::string_view str) {
    std::vector<uint8_t> out;
    // Enough for any valid text: one UTF-8 byte becomes two here, and longer sequences need no
    // more bytes than they had.
    out.reserve(str.size() * 2);
    const auto unit = [&](uint32_t u) {
        out.push_back(uint8_t(u & 0xFF));
        out.push_back(uint8_t(u >> 8));
    };
    for (size_t pos = 0; pos < str.size();) {
        const char32_t cp = NextUtf8(str, pos);
        if (cp < 0x10000) {
            unit(uint32_t(cp));
        } else {
            // Above U+FFFF the 20 bits left after the subtraction are split over two surrogates.
            // U+1F600 leaves 0xF600, giving D83D and DE00, stored as 3D D8 00 DE.
            const uint32_t v = uint32_t(cp) - 0x10000;
            unit(0xD800 | (v >> 10));
            unit(0xDC00 | (v & 0x3FF));
        }
    }
    return out;
}

std::optional<std::string> DecodeAscii(std::span<const uint8_t> buffer) {
    for (size_t i = 0; i < buffer.size(); ++i) {
        if (buffer[i] >= 0x80) {
            LogInvalidBytes(StringEncode::ASCII, i);
            return std::nullopt;
        }
    }
    return std::string(reinterpret_cast<const char*>(buffer.data()), buffer.size());
}

std::optional<std::string> DecodeUtf8(std::span<const uint8_t> buffer) {
    const std::string_view s(reinterpret_cast<const char*>(buffer.data()), buffer.size());
    for (size_t pos = 0; pos < s.size();) {
        const size_t at = pos;
        if (NextUtf8(s, pos) == kNoCodePoint) {
            LogInvalidBytes(StringEncode::UTF8, at);
            return std::nullopt;
        }
    }
    return std::string(s);
}

std::optional<std::string> DecodeUtf16(std::span<const uint8_t> buffer) {
    std::string out;
    out.reserve(buffer.size());
    const size_t units = buffer.size() / 2;
    const auto unitAt = [&](size_t i) { return uint32_t(buffer[2 * i]) | (uint32_t(buffer[2 * i + 1]) << 8); };
    for (size_t i = 0; i < units; ++i) {
        const uint32_t u = unitAt(i);
        if (u >= 0xD800 && u <= 0xDBFF) {
            // With no unit left, 0 stands in for the low half; it fails the range test below, so a
            // high surrogate at the end is reported as invalid.
            const uint32_t low = i + 1 < units ? unitAt(i + 1) : 0;
            if (low < 0xDC00 || low > 0xDFFF) {
                LogInvalidBytes(StringEncode::Unicode, 2 * i);
                return std::nullopt;
            }
            // Reverses the split: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
            // increment then skips the low half, which would otherwise be rejected as a lone
            // surrogate.
            AppendUtf8(out, char32_t(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00)));
            ++i;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            LogInvalidBytes(StringEncode::Unicode, 2 * i);
            return std::nullopt;
        } else {
            AppendUtf8(out, char32_t(u));
        }
    }
    // Checked after the whole units, so an earlier bad surrogate is reported first. A 5-byte
    // buffer fails at byte 4.
    if (buffer.size() % 2 != 0) {
        LogInvalidBytes(StringEncode::Unicode, buffer.size() - 1);
        return std::nullopt;
    }
    return out;
}

// The enum has a fixed underlying type, so a cast can produce any int32_t. The bounds must follow
// the enumerators if one is added.
bool IsKnown(StringEncode encode) {
    const auto v = static_cast<int32_t>(encode);
    if (v >= 0 && v <= 4) return true;
    engine::Log::Error("[StringEncoder] Unknown encoding {0}", v);
    return false;
}

}  // namespace

std::optional<std::vector<uint8_t>> StringEncoder::ToByteBuffer(std::string_view str, StringEncode encode) {
    if (!IsKnown(encode)) return std::nullopt;
    if (!ValidateUtf8Text(str)) return std::nullopt;
    switch (encode) {
        case StringEncode::ASCII:
            return EncodeAscii(str);
        case StringEncode::UTF8:
            // The text is already validated UTF-8, so its bytes are copied as they are.
            return std::vector<uint8_t>(str.begin(), str.end());
        case StringEncode::Unicode:
            return EncodeUtf16(str);
        case StringEncode::SJis:
        case StringEncode::EUC:
            return EncodeIconv(str, encode);
    }
    return std::nullopt;
}

std::optional<std::string> StringEncoder::ToString(std::span<const uint8_t> buffer, StringEncode encode) {
    if (!IsKnown(encode)) return std::nullopt;
    switch (encode) {
        case StringEncode::ASCII:
            return DecodeAscii(buffer);
        case StringEncode::UTF8:
            return DecodeUtf8(buffer);
        case StringEncode::Unicode:
            return DecodeUtf16(buffer);
        case StringEncode::SJis:
        case StringEncode::EUC:
            return DecodeIconv(buffer, encode);
    }
    return std::nullopt;
}

}  // namespace TavikLib
