#pragma once
// A hidden window with a GL context and the renderer, for tests that draw offscreen. Where no
// context can be made the test is skipped with the reason (never passed).
//
// Images are compared with PNGs in tests/platform/sdl/reference. With SKILLET_UPDATE_REFERENCES=1
// in the environment a missing or differing reference is (re)written instead of failing.

#include "engine/core/Log.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/gl/GlRenderTarget.h"
#include "platform/sdl/gl/GlRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace test {

class GlFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::Log::SetConsoleEnabled(false);
        platform::WindowSettings settings;
        settings.visible = false;
        settings.size = {64, 64};
        s_window = platform::SdlWindow::Open(settings, &s_reason).release();
        engine::Log::SetConsoleEnabled(true);
    }
    static void TearDownTestSuite() {
        delete s_window;
        s_window = nullptr;
    }

    void SetUp() override {
        if (!s_window) GTEST_SKIP() << "no GL context: " << s_reason;
        renderer.Init(SourceDir() / "tests/platform/sdl/reference");
    }

    static std::filesystem::path SourceDir() {
        const char* dir = std::getenv("SKILLET_SOURCE_DIR");
        return dir ? dir : SKILLET_SOURCE_DIR;
    }

    platform::RgbaImage Read(const platform::GlRenderTarget& target) const {
        return {target.width(), target.height(), target.ReadPixels()};
    }

    // Compares with reference/<name>.png: at most `maxPixels` pixels may differ by more than
    // `tolerance` in a channel (rasterisers differ in the last bit of an edge).
    void ExpectMatchesReference(const platform::RgbaImage& image, const std::string& name, int tolerance = 8,
                                size_t maxPixels = 0) {
        const std::filesystem::path reference = SourceDir() / "tests/platform/sdl/reference" / (name + ".png");
        const bool update = std::getenv("SKILLET_UPDATE_REFERENCES") != nullptr;
        std::string error;
        const platform::RgbaImage expected = platform::ReadPng(reference, &error);
        const platform::ImageDifference diff = platform::CompareImages(image, expected, tolerance);
        if (update && (expected.IsEmpty() || diff.pixelsOver > maxPixels)) {
            ASSERT_TRUE(platform::WritePng(reference, image, &error)) << error;
            return;
        }
        const std::filesystem::path actual = std::filesystem::temp_directory_path() / ("skillet-" + name + ".png");
        if (expected.IsEmpty() || diff.pixelsOver > maxPixels) platform::WritePng(actual, image, nullptr);
        ASSERT_FALSE(expected.IsEmpty()) << reference << ": " << error << " (image written to " << actual << ")";
        EXPECT_LE(diff.pixelsOver, maxPixels)
            << name << ": " << diff.pixelsOver << " pixels differ by more than " << tolerance << " (max "
            << diff.maxDelta << "); image written to " << actual;
    }

    static inline platform::SdlWindow* s_window = nullptr;
    static inline std::string s_reason;
    platform::GlRenderer renderer;
};

}  // namespace test
