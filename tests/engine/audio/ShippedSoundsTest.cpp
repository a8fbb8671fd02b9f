// The sounds under assets/Sounds as the game ships them: formats, download size, peak level and
// the tune's loop point.

#include "engine/audio/AudioClip.h"
#include "platform/headless/LocalFileSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

std::filesystem::path SoundsDir() {
    const char* dir = std::getenv("SKILLET_SOURCE_DIR");
    return std::filesystem::path(dir ? dir : SKILLET_SOURCE_DIR) / "assets" / "Sounds";
}

// One sample of a mono clip, -1..1.
double Sample(const engine::AudioClip& clip, int64_t i) {
    const auto pcm = clip.pcm();
    if (clip.sampleFormat() == engine::SampleFormat::PcmU8) return (double(pcm[size_t(i)]) - 128.0) / 128.0;
    const auto v = int16_t(uint16_t(pcm[size_t(2 * i)]) | uint16_t(pcm[size_t(2 * i + 1)]) << 8);
    return double(v) / 32768.0;
}

double PeakDb(const engine::AudioClip& clip) {
    double peak = 0.0;
    for (int64_t i = 0; i < clip.samples(); ++i) peak = std::max(peak, std::abs(Sample(clip, i)));
    return 20.0 * std::log10(std::max(peak, 1e-9));
}

TEST(ShippedSounds, EveryEffectAndTheTuneFitTheirFormatSizeAndLevel) {
    struct Case {
        const char* file;
        int frequency;
    };
    const Case cases[] = {
        {"SE/Pop_1.wav", 22050},      {"SE/Pop_2.wav", 22050},     {"SE/Pop_3.wav", 22050},
        {"SE/Pop_4.wav", 22050},      {"SE/Pop_5.wav", 22050},     {"SE/Pop_6.wav", 22050},
        {"SE/Pop_7.wav", 22050},      {"SE/Pop_8.wav", 22050},     {"SE/CornPop.wav", 22050},
        {"SE/Sizzle.wav", 22050},     {"SE/Whoosh.wav", 22050},    {"SE/LidClack.wav", 22050},
        {"SE/BurnBuzz.wav", 22050},   {"SE/Crunch.wav", 22050},    {"SE/JingleHappy.wav", 22050},
        {"SE/JingleSour.wav", 22050}, {"SE/StarChime.wav", 22050}, {"SE/Click.wav", 22050},
        {"BGM/MainTheme.wav", 11025},
    };
    platform::LocalFileSystem files;
    for (const Case& c : cases) {
        std::string error;
        auto clip = engine::AudioClip::LoadFile(files, SoundsDir(), c.file, &error);
        ASSERT_TRUE(clip) << c.file << ": " << error;
        EXPECT_EQ(clip->channels(), 1) << c.file;
        EXPECT_EQ(clip->frequency(), c.frequency) << c.file;
        EXPECT_GT(clip->samples(), 0) << c.file;
        EXPECT_LE(PeakDb(*clip), -3.0) << c.file;
        EXPECT_GT(PeakDb(*clip), -12.0) << c.file << " is nearly silent";
    }

    // Every sound together, as the web build downloads them.
    uintmax_t total = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SoundsDir()))
        if (entry.is_regular_file() && entry.path().extension() != ".md") total += entry.file_size();
    EXPECT_LE(total, 600u * 1000u);
}

TEST(ShippedSounds, TheTuneRunsFromItsLastSampleIntoItsFirstWithoutAJump) {
    platform::LocalFileSystem files;
    std::string error;
    auto tune = engine::AudioClip::LoadFile(files, SoundsDir(), "BGM/MainTheme.wav", &error);
    ASSERT_TRUE(tune) << error;
    // At least 16 bars of 4/4 at no more than 160 bpm.
    EXPECT_GE(tune->length(), 16 * 4 * 60.0 / 160.0);
    // The step across the loop point is no larger than the steps inside the tune.
    double largest = 0.0;
    for (int64_t i = 1; i < tune->samples(); ++i)
        largest = std::max(largest, std::abs(Sample(*tune, i) - Sample(*tune, i - 1)));
    const double seam = std::abs(Sample(*tune, 0) - Sample(*tune, tune->samples() - 1));
    EXPECT_LE(seam, 0.25 * largest);
    // Nothing silent at either end: a quiet run of 5 ms there would be a gap at every loop.
    const int64_t gap = tune->frequency() / 200;
    for (int64_t start : {int64_t(0), tune->samples() - gap}) {
        double loudest = 0.0;
        for (int64_t i = start; i < start + gap; ++i) loudest = std::max(loudest, std::abs(Sample(*tune, i)));
        EXPECT_GT(loudest, 0.01) << "quiet 5 ms at sample " << start;
    }
}

}  // namespace
