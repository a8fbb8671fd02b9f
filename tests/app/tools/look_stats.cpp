// look_stats FIRST SECOND MAX_COMMON MIN_CHANGED: the look of a run in two screenshots taken a
// moment apart. With colours counted at 16 levels a channel, the most common colour of FIRST
// may cover at most MAX_COMMON percent of it (a flat screen fails), and at least MIN_CHANGED
// percent of the pixels must differ between the two (a screen that does not show speed fails).
// Exit 0 when both hold, 1 otherwise (or when an image cannot be read), with one line of figures.

#include "platform/sdl/PngFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int Level(const platform::RgbaImage& image, size_t pixel) {
    const uint8_t* p = &image.pixels[pixel * 4];
    return (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: look_stats FIRST SECOND MAX_COMMON MIN_CHANGED\n");
        return 2;
    }
    std::string error;
    platform::RgbaImage images[2];
    for (int i = 0; i < 2; ++i) {
        images[i] = platform::ReadPng(argv[1 + i], &error);
        if (images[i].IsEmpty()) {
            std::printf("%s: %s\n", argv[1 + i], error.c_str());
            return 1;
        }
    }
    if (images[0].width != images[1].width || images[0].height != images[1].height) {
        std::printf("%s: not the size of %s\n", argv[2], argv[1]);
        return 1;
    }
    const size_t count = size_t(images[0].width) * size_t(images[0].height);
    std::vector<size_t> histogram(4096, 0);
    size_t changed = 0;
    for (size_t i = 0; i < count; ++i) {
        const int level = Level(images[0], i);
        ++histogram[size_t(level)];
        if (level != Level(images[1], i)) ++changed;
    }
    const double common = 100.0 * double(*std::max_element(histogram.begin(), histogram.end())) / double(count);
    const double moved = 100.0 * double(changed) / double(count);
    const double maxCommon = std::atof(argv[3]);
    const double minChanged = std::atof(argv[4]);
    std::printf(
        "%s: the most common colour covers %.1f %% (at most %.0f), %.1f %% of the pixels change by %s "
        "(at least %.0f)\n",
        argv[1], common, maxCommon, moved, argv[2], minChanged);
    return common <= maxCommon && moved >= minChanged ? 0 : 1;
}
