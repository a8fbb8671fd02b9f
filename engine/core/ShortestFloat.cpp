#include "engine/core/ShortestFloat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

char* Copy(char* first, char* last, const char* text, int length) {
    if (length < 0 || length > last - first) return nullptr;
    std::memcpy(first, text, size_t(length));
    return first + length;
}

}  // namespace

char* WriteShortestFloatPortable(char* first, char* last, float value) {
    if (std::isnan(value)) return Copy(first, last, std::signbit(value) ? "-nan" : "nan", std::signbit(value) ? 4 : 3);
    if (std::isinf(value)) return Copy(first, last, value < 0 ? "-inf" : "inf", value < 0 ? 4 : 3);
    if (value == 0.0f) return Copy(first, last, std::signbit(value) ? "-0" : "0", std::signbit(value) ? 2 : 1);
    const double exact = double(value);
    // The fewest significant digits that read back to the float; printf rounds the exact value,
    // so of the candidates of that length it gives the nearest, as the shortest writers do.
    char scientific[32];
    int precision = 0;
    for (;; ++precision) {
        std::snprintf(scientific, sizeof scientific, "%.*e", precision, exact);
        if (std::strtof(scientific, nullptr) == value || precision >= 9) break;
    }
    const char* e = std::strchr(scientific, 'e');
    const int exponent = std::atoi(e + 1);
    // Fixed notation needs as many fraction digits as the last significant digit lies below the point.
    const int fraction = precision - exponent > 0 ? precision - exponent : 0;
    char fixed[64];
    const int fixedLength = std::snprintf(fixed, sizeof fixed, "%.*f", fraction, exact);
    const int scientificLength = int(std::strlen(scientific));
    if (fixedLength > 0 && fixedLength < int(sizeof fixed) && fixedLength <= scientificLength)
        return Copy(first, last, fixed, fixedLength);
    return Copy(first, last, scientific, scientificLength);
}

char* WriteShortestFloat(char* first, char* last, float value) {
#if defined(__cpp_lib_to_chars)
    const std::to_chars_result written = std::to_chars(first, last, value);
    return written.ec == std::errc() ? written.ptr : nullptr;
#else
    return WriteShortestFloatPortable(first, last, value);
#endif
}

double ShortestDecimal(float value) {
    char text[64];
    char* end = WriteShortestFloat(text, text + sizeof text - 1, value);
    if (!end || !std::isfinite(value)) return double(value);
#if defined(__cpp_lib_to_chars)
    double decimal = double(value);
    std::from_chars(text, end, decimal);
    return decimal;
#else
    *end = '\0';
    return std::strtod(text, nullptr);  // the C locale's decimal point, as the writer's
#endif
}

}  // namespace engine
