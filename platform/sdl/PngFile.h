#pragma once
// PNG files of RGBA images (top row first), for screenshots and the render tests' references.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4, top row first

    bool IsEmpty() const { return width <= 0 || height <= 0; }
};

// Writes `image`; false with the reason in *error.
bool WritePng(const std::filesystem::path& path, const RgbaImage& image, std::string* error);
// Reads a PNG as RGBA; an empty image with the reason in *error on failure.
RgbaImage ReadPng(const std::filesystem::path& path, std::string* error);

// The largest difference of one channel between two images of the same size, and how many
// pixels differ by more than `tolerance` in any channel. Images of different sizes differ
// everywhere (maxDelta 255).
struct ImageDifference {
    int maxDelta = 0;
    size_t pixelsOver = 0;
};
ImageDifference CompareImages(const RgbaImage& a, const RgbaImage& b, int tolerance);

}  // namespace platform
