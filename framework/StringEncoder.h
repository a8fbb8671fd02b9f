#pragma once
// StringEncoder: text (UTF-8 std::string) to bytes in a chosen character encoding, and back.
//
// Text the encoding cannot represent, bytes that are not valid in it, and a value outside
// StringEncode each give one error line and std::nullopt; nothing is replaced or dropped.
// Shift_JIS and EUC-JP go through iconv (code pages "CP932" and "EUC-JP"); a character whose
// conversion would not come back as the same character counts as not representable.
// The web build's C library (musl) has no CP932: there Shift_JIS gives the error line and nullopt.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace TavikLib {

enum class StringEncode : int32_t {
    ASCII = 0,    // 7-bit ASCII
    UTF8 = 1,     // UTF-8, no byte-order mark written
    Unicode = 2,  // UTF-16 little-endian, no byte-order mark written
    SJis = 3,     // Shift_JIS (Windows code page 932)
    EUC = 4,      // EUC-JP
};

namespace StringEncoder {

// The bytes of `str` (UTF-8) in `encode`.
std::optional<std::vector<uint8_t>> ToByteBuffer(std::string_view str, StringEncode encode);

// The text (UTF-8) decoded from `buffer` in `encode`. A byte-order mark is kept as a character.
std::optional<std::string> ToString(std::span<const uint8_t> buffer, StringEncode encode);

}  // namespace StringEncoder

}  // namespace TavikLib
