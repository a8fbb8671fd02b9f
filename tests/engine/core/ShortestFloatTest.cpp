/*
 * Compares the engine's own float writer with std::to_chars, first over a spread of bit patterns
 * and then on hand-picked values. Both are wrapped to return strings, so the comparison covers the
 * form chosen, fixed or scientific, as well as the digits. The remaining tests pin the result for
 * a buffer that is too small and the conversion of a float to the double its short text names.
 */
#include "engine/core/ShortestFloat.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

std::string Portable(float value) {
    char text[64];
    char* end = engine::WriteShortestFloatPortable(text, text + sizeof text, value);
    return end ? std::string(text, end) : std::string("<does not fit>");
}

std::string Native(float value) {
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

// Every 2^32 / stride-th bit pattern (NaNs left out); SKILLET_FLOAT_STRIDE=1 walks all of them.
uint32_t Stride() {
    const char* env = std::getenv("SKILLET_FLOAT_STRIDE");
    // Text that isn't a number reads as 0, so an unset, non-numeric, zero or negative setting
    // falls back to the default stride, which gives about 65,550 samples.
    const long long stride = env ? std::atoll(env) : 0;
    return stride > 0 ? uint32_t(stride) : 65521u;  // a prime, so the sample meets every exponent and low bit
}

TEST(ShortestFloat, PortableWriterMatchesTheStandardWriterOverASampleOfAllFloats) {
    const uint32_t stride = Stride();
    int mismatches = 0;
    // The counter is 64 bits wide because a 32-bit one would wrap past 0xffffffff and the loop
    // would never end.
    for (uint64_t bits = 0; bits <= 0xffffffffull; bits += stride) {
        const float value = std::bit_cast<float>(uint32_t(bits));
        if (std::isnan(value)) continue;
        const std::string native = Native(value);
        const std::string portable = Portable(value);
        // Every mismatch is counted, but only the first five are printed in detail.
        if (native != portable && ++mismatches <= 5)
            ADD_FAILURE() << "bits 0x" << std::hex << bits << ": to_chars " << native << ", portable " << portable;
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(ShortestFloat, KnownCases) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.1f, "0.1"},
        {33556592.0f, "33556592"},    // fixed: the exact value, not the shortest digits padded ("33556590")
        {1e10f, "1e+10"},             // scientific is shorter
        {123456789.0f, "123456792"},  // fixed prints the float's exact value
        {1.5e-7f, "1.5e-07"},
        {0.0001f, "1e-04"},  // scientific is shorter than "0.0001"
        {-2.5f, "-2.5"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {16777216.0f, "16777216"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Portable(c.value), c.text) << c.text;
        EXPECT_EQ(Native(c.value), c.text) << c.text;
    }
}

TEST(ShortestFloat, RefusesATooSmallBuffer) {
    char text[4];
    // "0.125" needs five characters and is refused; "0.25" needs exactly four and fits, so no room
    // is needed for a terminator.
    EXPECT_EQ(engine::WriteShortestFloatPortable(text, text + sizeof text, 0.125f), nullptr);
    EXPECT_NE(engine::WriteShortestFloatPortable(text, text + sizeof text, 0.25f), nullptr);
    EXPECT_EQ(engine::WriteShortestFloat(text, text + sizeof text, 0.125f), nullptr);
}

TEST(ShortestFloat, DecimalIsTheDoubleOfTheWrittenText) {
    // Plain widening of 0.1f would give about 0.100000001; going through the text "0.1" gives the
    // double 0.1 exactly.
    EXPECT_EQ(engine::ShortestDecimal(0.1f), 0.1);
    EXPECT_EQ(engine::ShortestDecimal(33556592.0f), 33556592.0);
    EXPECT_EQ(engine::ShortestDecimal(1.0f / 60.0f), 0.016666668);
    EXPECT_EQ(engine::ShortestDecimal(-0.5f), -0.5);
}

}  // namespace
