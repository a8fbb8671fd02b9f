/*
 * Writes RGBA images as PNG files, reads image files back as RGBA and measures how far two images
 * differ. Both directions pass through memory: the encoder appends to a byte vector that is then
 * written in one go, and a file is loaded whole before it is decoded. A failure comes back as
 * false or an empty image, with the reason in *error if the caller gave one.
 */
#include "platform/sdl/PngFile.h"

#include "platform/headless/OutputFile.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace platform {
namespace {

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool WritePng(const std::filesystem::path& path, const RgbaImage& image, std::string* error) {
    // The encoder reads width * height * 4 bytes through a bare pointer, so a shorter vector would
    // be read past its end. The casts come before the products, which keeps them from overflowing
    // int.
    if (image.IsEmpty() || image.pixels.size() != size_t(image.width) * size_t(image.height) * 4) {
        if (error) *error = "no image to write";
        return false;
    }
    std::vector<uint8_t> encoded;
    if (!stbi_write_png_to_func(AppendBytes, &encoded, image.width, image.height, 4, image.pixels.data(),
                                image.width * 4)) {
        if (error) *error = "PNG encoding failed";
        return false;
    }
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // Written beside the target and renamed, so a reader never sees half a file (a device such
    // as /dev/stdout is written in place).
    const engine::FileResult written = WriteOutputFile(path, encoded);
    if (!written && error) *error = written.error;
    return bool(written);
}

RgbaImage ReadPng(const std::filesystem::path& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error) *error = "cannot open the file";
        return {};
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds; `channels` receives the
    // file's own count and is not used.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        if (error) *error = std::string("not a readable image: ") + stbi_failure_reason();
        return {};
    }
    RgbaImage image{w, h, std::vector<uint8_t>(data, data + size_t(w) * size_t(h) * 4)};
    stbi_image_free(data);
    return image;
}

ImageDifference CompareImages(const RgbaImage& a, const RgbaImage& b, int tolerance) {
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size())
        return {255, size_t(std::max(a.width * a.height, b.width * b.height))};
    ImageDifference diff;
    for (size_t p = 0; p + 3 < a.pixels.size(); p += 4) {
        int worst = 0;
        for (size_t c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(a.pixels[p + c]) - int(b.pixels[p + c])));
        diff.maxDelta = std::max(diff.maxDelta, worst);
        // A pixel counts once, by its worst channel: deltas of 0, 3, 1 and 0 with a tolerance of 2
        // add one.
        if (worst > tolerance) ++diff.pixelsOver;
    }
    return diff;
}

}  // namespace platform
