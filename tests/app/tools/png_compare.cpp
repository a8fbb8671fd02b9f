// png_compare ACTUAL EXPECTED TOLERANCE MAX_PIXELS: exit 0 when at most MAX_PIXELS pixels of the
// two PNGs differ by more than TOLERANCE in a channel, 1 otherwise (or when one cannot be read),
// with one line saying how far they differ.

#include "platform/sdl/PngFile.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: png_compare ACTUAL EXPECTED TOLERANCE MAX_PIXELS\n");
        return 2;
    }
    std::string error;
    const platform::RgbaImage actual = platform::ReadPng(argv[1], &error);
    if (actual.IsEmpty()) {
        std::printf("%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const platform::RgbaImage expected = platform::ReadPng(argv[2], &error);
    if (expected.IsEmpty()) {
        std::printf("%s: %s\n", argv[2], error.c_str());
        return 1;
    }
    const int tolerance = std::atoi(argv[3]);
    const size_t maxPixels = std::strtoul(argv[4], nullptr, 10);
    const platform::ImageDifference diff = platform::CompareImages(actual, expected, tolerance);
    std::printf("%s: %zu pixels differ by more than %d (largest difference %d, %zu allowed)\n", argv[1],
                diff.pixelsOver, tolerance, diff.maxDelta, maxPixels);
    return diff.pixelsOver <= maxPixels ? 0 : 1;
}
