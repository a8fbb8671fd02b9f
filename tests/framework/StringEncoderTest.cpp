/*
 * Checks the conversion between UTF-8 text and bytes in five encodings, in both directions. The
 * tests walk tables of inputs and compare either the exact result or the exact log line. A
 * conversion that fails returns an empty optional and logs a single error, so no partial result
 * has to be handled.
 */
#include "framework/StringEncoder.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using TavikLib::StringEncode;
namespace StringEncoder = TavikLib::StringEncoder;
using Bytes = std::vector<uint8_t>;

// The world fixture is used here for its log capture; no frames are ticked.
class StringEncoderTest : public test::WorldTest {
protected:
    std::vector<std::string> Errors() const { return log.Sink().Lines(engine::LogLevel::Error); }
};

// One row serves both directions, so the bytes must be the exact form the encoder writes and not
// merely one the decoder accepts.
struct Known {
    StringEncode encode;
    std::string text;
    Bytes bytes;
};

TEST_F(StringEncoderTest, KnownTextsEncodeAndDecodeExactly) {
    // The rows mix characters of different lengths. In UTF-16LE, for example, あ (U+3042) is 42 30,
    // while 😀 lies above U+FFFF and needs the surrogate pair D83D DE00, stored as 3D D8 00 DE.
    const std::vector<Known> cases = {
        {StringEncode::ASCII, "Run 1!\\~", {0x52, 0x75, 0x6E, 0x20, 0x31, 0x21, 0x5C, 0x7E}},
        {StringEncode::ASCII, "", {}},
        {StringEncode::UTF8, "aあ😀", {0x61, 0xE3, 0x81, 0x82, 0xF0, 0x9F, 0x98, 0x80}},
        {StringEncode::UTF8, "\xEF\xBB\xBFx", {0xEF, 0xBB, 0xBF, 0x78}},  // a BOM is only a character
        {StringEncode::Unicode, "Aあ😀", {0x41, 0x00, 0x42, 0x30, 0x3D, 0xD8, 0x00, 0xDE}},
        {StringEncode::SJis, "aあ漢ｱ①\\~", {0x61, 0x82, 0xA0, 0x8A, 0xBF, 0xB1, 0x87, 0x40, 0x5C, 0x7E}},
        {StringEncode::EUC, "aあ漢ｱ", {0x61, 0xA4, 0xA2, 0xB4, 0xC1, 0x8E, 0xB1}},
    };
    for (const Known& c : cases) {
        const auto bytes = StringEncoder::ToByteBuffer(c.text, c.encode);
        // Ends the test before an empty optional is dereferenced in the next line.
        ASSERT_TRUE(bytes.has_value()) << c.text;
        EXPECT_EQ(*bytes, c.bytes) << c.text;
        const auto text = StringEncoder::ToString(c.bytes, c.encode);
        ASSERT_TRUE(text.has_value()) << c.text;
        EXPECT_EQ(*text, c.text);
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(StringEncoderTest, JapaneseTextRoundTripsInEveryEncodingThatHasIt) {
    const std::string text = "[SceneManager] シーン切り替え done 漢字テスト";
    // ASCII is left out because it has no Japanese characters.
    for (StringEncode e : {StringEncode::UTF8, StringEncode::Unicode, StringEncode::SJis, StringEncode::EUC}) {
        const auto bytes = StringEncoder::ToByteBuffer(text, e);
        ASSERT_TRUE(bytes.has_value()) << int(e);
        const auto back = StringEncoder::ToString(*bytes, e);
        ASSERT_TRUE(back.has_value()) << int(e);
        EXPECT_EQ(*back, text) << int(e);
    }
}

// The error is the complete log line. Its position counts bytes of the UTF-8 input: in "x①" the
// refused character starts at byte 1.
struct Refused {
    StringEncode encode;
    std::string text;
    std::string error;
};

TEST_F(StringEncoderTest, TextTheEncodingCannotHoldGivesOneErrorAndNone) {
    const std::vector<Refused> cases = {
        {StringEncode::ASCII, "caf\xC3\xA9", "[StringEncoder] Text cannot be encoded as ASCII: U+00E9 at byte 3"},
        {StringEncode::SJis, "ok😀", "[StringEncoder] Text cannot be encoded as Shift_JIS: U+1F600 at byte 2"},
        {StringEncode::EUC, "x①", "[StringEncoder] Text cannot be encoded as EUC-JP: U+2460 at byte 1"},
        // Mapped, but would come back as another character.
        {StringEncode::SJis, "\xC2\xAC", "[StringEncoder] Text cannot be encoded as Shift_JIS: U+00AC at byte 0"},
        {StringEncode::EUC, "\xC2\xA5", "[StringEncoder] Text cannot be encoded as EUC-JP: U+00A5 at byte 0"},
        // The text itself is broken.
        {StringEncode::UTF8, "ab\xFF", "[StringEncoder] Text is not valid UTF-8 at byte 2"},
        {StringEncode::Unicode, "\xED\xA0\x80", "[StringEncoder] Text is not valid UTF-8 at byte 0"},
    };
    for (const Refused& c : cases) {
        // Clearing the log for each row makes the comparison below prove that this row alone
        // logged exactly one error.
        log.Clear();
        EXPECT_FALSE(StringEncoder::ToByteBuffer(c.text, c.encode).has_value()) << c.error;
        EXPECT_THAT(Errors(), ::testing::ElementsAre(c.error));
    }
}

// The position is where the bad sequence starts, not the byte that breaks it. In 61 C3 28 the lead
// byte C3 is at 1 and the wrong follower at 2, and byte 1 is reported.
struct Invalid {
    StringEncode encode;
    Bytes bytes;
    std::string error;
};

TEST_F(StringEncoderTest, BytesInvalidForTheEncodingGiveOneErrorAndNone) {
    // Besides stray bytes the rows cover sequences cut off by the end of the input: the odd third
    // byte in UTF-16LE is reported at 2, and a lone lead byte at its own position.
    const std::vector<Invalid> cases = {
        {StringEncode::ASCII, {0x41, 0x80}, "[StringEncoder] Bytes are not valid ASCII at byte 1"},
        {StringEncode::UTF8, {0x61, 0xC3, 0x28}, "[StringEncoder] Bytes are not valid UTF-8 at byte 1"},
        {StringEncode::UTF8, {0xC0, 0xAF}, "[StringEncoder] Bytes are not valid UTF-8 at byte 0"},        // overlong
        {StringEncode::UTF8, {0xED, 0xA0, 0x80}, "[StringEncoder] Bytes are not valid UTF-8 at byte 0"},  // surrogate
        {StringEncode::UTF8, {0xF4, 0x90, 0x80, 0x80}, "[StringEncoder] Bytes are not valid UTF-8 at byte 0"},
        {StringEncode::UTF8, {0xE3, 0x81}, "[StringEncoder] Bytes are not valid UTF-8 at byte 0"},  // cut short
        {StringEncode::Unicode, {0x41, 0x00, 0x42}, "[StringEncoder] Bytes are not valid UTF-16LE at byte 2"},
        {StringEncode::Unicode, {0x00, 0xDC, 0x41, 0x00}, "[StringEncoder] Bytes are not valid UTF-16LE at byte 0"},
        {StringEncode::Unicode, {0x41, 0x00, 0x3D, 0xD8}, "[StringEncoder] Bytes are not valid UTF-16LE at byte 2"},
        {StringEncode::SJis, {0x61, 0x82}, "[StringEncoder] Bytes are not valid Shift_JIS at byte 1"},
        {StringEncode::SJis, {0x82, 0x20}, "[StringEncoder] Bytes are not valid Shift_JIS at byte 0"},
        {StringEncode::EUC, {0xA4}, "[StringEncoder] Bytes are not valid EUC-JP at byte 0"},
        {StringEncode::EUC, {0x61, 0xA4, 0x41}, "[StringEncoder] Bytes are not valid EUC-JP at byte 1"},
    };
    for (const Invalid& c : cases) {
        log.Clear();
        EXPECT_FALSE(StringEncoder::ToString(c.bytes, c.encode).has_value()) << c.error;
        EXPECT_THAT(Errors(), ::testing::ElementsAre(c.error));
    }
}

TEST_F(StringEncoderTest, ValueOutsideTheEnumerationGivesNone) {
    // One value above and one below the enumerators, so a check of only one bound would be
    // noticed.
    for (int value : {5, -1}) {
        log.Clear();
        const auto encode = static_cast<StringEncode>(value);
        EXPECT_FALSE(StringEncoder::ToByteBuffer("abc", encode).has_value());
        EXPECT_FALSE(StringEncoder::ToString(Bytes{0x61}, encode).has_value());
        const std::string line = "[StringEncoder] Unknown encoding " + std::to_string(value);
        // The same line is expected twice, once for each direction, since both refuse the value
        // before they look at their input.
        EXPECT_THAT(Errors(), ::testing::ElementsAre(line, line));
    }
}

}  // namespace
