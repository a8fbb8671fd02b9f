/*
 * Checks how audio clips are built from wav bytes, mp3 bytes, files on disk and code. Most tests
 * are tables: a file is assembled in memory from chunks or frames, parsed, and compared with the
 * expected format, length or error text. Lengths are compared in integer ticks as well as seconds,
 * so rounding errors show up. The error tests hold the parser to one contract, that a call gives
 * either a clip or a reason.
 */
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/headless/LocalFileSystem.h"
#include "support/TempFolder.h"

#include "AudioFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;
using namespace audiotest;

namespace {

constexpr int64_t kTicks = Time::kTicksPerSecond;

// --- wav ---

struct WavCase {
    const char* what;
    Bytes file;
    int channels;
    int frequency;
    // Counted per channel: 22050 stereo samples at 44100 Hz last half a second, not a quarter.
    int64_t samples;
    SampleFormat format;
    size_t pcmOffset;  // where the data chunk's samples start in the file
};

TEST(AudioClipWav, FormatsAndExactLengths) {
    // Plain 16-bit stereo, so one sample frame is 4 bytes; the hand-built cases size their data by
    // that.
    const Bytes fmt16 = FmtBody(1, 2, 44100, 16);
    const Bytes list = Pattern(9);  // odd size: padded to 10
    // The usual offset 44 is 12 bytes of RIFF header, 8 of fmt header, 16 of fmt body and 8 of
    // data header. The extensible body has 40 bytes, which gives 68. With the padded LIST chunk
    // first and data before fmt it is 12 + 8 + 10 + 8 = 38. In the partial case 43 bytes hold 10
    // whole frames of 4 bytes, and the last 3 are dropped.
    const std::vector<WavCase> cases = {
        {"8-bit mono", Wav(1, 1, 8000, 8, 4000), 1, 8000, 4000, SampleFormat::PcmU8, 44},
        {"16-bit stereo", Wav(1, 2, 44100, 16, 22050), 2, 44100, 22050, SampleFormat::PcmS16, 44},
        {"24-bit six channels", Wav(1, 6, 48000, 24, 12000), 6, 48000, 12000, SampleFormat::PcmS24, 44},
        {"32-bit PCM", Wav(1, 2, 22050, 32, 7350), 2, 22050, 7350, SampleFormat::PcmS32, 44},
        {"32-bit float", Wav(3, 1, 16000, 32, 16000), 1, 16000, 16000, SampleFormat::Float32, 44},
        {"64-bit float", Wav(3, 2, 32000, 64, 100), 2, 32000, 100, SampleFormat::Float64, 44},
        {"extensible float", Riff({{"fmt ", FmtBody(3, 4, 48000, 32, true)}, {"data", Pattern(4 * 4 * 480)}}), 4, 48000,
         480, SampleFormat::Float32, 68},
        {"odd LIST chunk first, data before fmt", Riff({{"LIST", list}, {"data", Pattern(4 * 441)}, {"fmt ", fmt16}}),
         2, 44100, 441, SampleFormat::PcmS16, 12 + 8 + 10 + 8},
        {"partial last sample frame left out", Riff({{"fmt ", fmt16}, {"data", Pattern(4 * 10 + 3)}}), 2, 44100, 10,
         SampleFormat::PcmS16, 44},
        {"odd sample rate", Wav(1, 1, 44000, 16, 11), 1, 44000, 11, SampleFormat::PcmS16, 44},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto clip = AudioClip::FromBytes(std::span<const uint8_t>(c.file), "Sounds/Se/hit.wav", &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(error, "");
        EXPECT_EQ(clip->name(), "hit");
        EXPECT_EQ(clip->encoding(), AudioEncoding::Wav);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.frequency);
        EXPECT_EQ(clip->samples(), c.samples);
        EXPECT_EQ(clip->sampleFormat(), c.format);
        EXPECT_DOUBLE_EQ(clip->length(), double(c.samples) / c.frequency);
        // Exact in ticks: rounded only where the rate does not divide the tick rate.
        EXPECT_EQ(clip->lengthTicks(), (c.samples * kTicks + c.frequency / 2) / c.frequency);
        // For six channels of 24 bits this is 6 x 3 = 18 bytes.
        const size_t frameBytes = size_t(c.channels) * size_t(clip->bitsPerSample() / 8);
        // Has to hold before the comparison below, which reads as many bytes from the file as the
        // view has.
        ASSERT_EQ(clip->pcm().size(), size_t(c.samples) * frameBytes);
        // The PCM view is the data chunk's bytes, and the whole file stays available.
        EXPECT_TRUE(std::equal(clip->pcm().begin(), clip->pcm().end(), c.file.begin() + long(c.pcmOffset)));
        EXPECT_EQ(clip->encoded().size(), c.file.size());
    }
}

TEST(AudioClipWav, HalfASecondIsExactlyHalfASecondOfTicks) {
    std::string error;
    auto clip = AudioClip::FromBytes(Wav(1, 2, 44100, 16, 22050), "a.wav", &error);
    ASSERT_TRUE(clip);
    // Thirty steps of a sixtieth of a second must add up to the clip's length without drift.
    EXPECT_EQ(clip->lengthTicks(), Time::ToTicks(1.0 / 60.0) * 30);
    // One sample past three seconds: the extra sample must survive the conversion as its own share
    // of a second.
    EXPECT_EQ(SamplesToTicks(48000 * 3 + 1, 48000), 3 * kTicks + kTicks / 48000);
}

// --- mp3 ---

struct Mp3Case {
    const char* what;
    Bytes file;
    int channels;
    int frequency;
    int64_t samples;
};

// Joins the parts in the order given, so a case reads like the layout of its file.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const auto& p : parts) Append(b, p);
    return b;
}

TEST(AudioClipMp3, FrameCountsAndLengths) {
    const Mp3Frame v1{};  // 48 kHz, 384-byte frames
    const Mp3Frame v1mono{.mono = true};
    const Mp3Frame v2{.version = 2, .bitrateIndex = 8, .rateIndex = 1, .mono = true};  // 24 kHz, 64 kbps
    const Mp3Frame v25{.version = 25, .bitrateIndex = 4, .rateIndex = 2};              // 8 kHz, 32 kbps
    const Mp3Frame l2{.layer = 2, .bitrateIndex = 8, .rateIndex = 1};
    // At 128 kbps a frame is 144 x 128000 / 44100 = 417.96 bytes, cut to 417; the padding slot
    // adds one byte so that the average rate holds.
    const Mp3Frame cd{.rateIndex = 0};                      // 44.1 kHz: 417 bytes
    const Mp3Frame cdPad{.rateIndex = 0, .padding = true};  // and 418 with the padding slot
    Bytes mixedPadding;
    // Frames 0, 3 and 6 are padded. A reader that took one frame size for the whole file would
    // lose its place after the first frame.
    for (int i = 0; i < 9; ++i) Append(mixedPadding, Frame(i % 3 == 0 ? cdPad : cd));
    // The stray bytes look like the start of a frame but must not be counted: 4 + 3 = 7 frames are
    // expected.
    Bytes junk = Frames(v1, 4);
    Append(junk, Bytes{0x00, 0xFF, 0xFB, 0x12, 0x34, 0xFF});  // a stray sync pattern
    Append(junk, Frames(v1, 3));
    Bytes cut = Frames(v1, 5);
    const Bytes whole = Frame(v1);
    // Leaves 100 of the 384 bytes of a sixth frame, which doesn't count as audio.
    Append(cut, Bytes(whole.begin(), whole.begin() + 100));

    // A layer III frame holds 1152 samples in MPEG-1 and 576 in MPEG-2 and 2.5. A frame count in a
    // Xing or VBRI header is an upper bound: 8 declared with 10 present gives 8, while 100
    // declared with 10 present gives 10. The sync-bytes case puts two tags in a row, and the
    // second declares a 4-byte body that would pass for a frame header if it weren't skipped.
    const std::vector<Mp3Case> cases = {
        {"MPEG-1 layer III CBR", Frames(v1, 10), 2, 48000, 10 * 1152},
        {"mono", Frames(v1mono, 3), 1, 48000, 3 * 1152},
        {"MPEG-2 layer III", Frames(v2, 7), 1, 24000, 7 * 576},
        {"MPEG-2.5 layer III", Frames(v25, 5), 2, 8000, 5 * 576},
        {"MPEG-1 layer II", Frames(l2, 4), 2, 48000, 4 * 1152},
        {"padding slots", mixedPadding, 2, 44100, 9 * 1152},
        {"ID3v2 tag skipped", Concat({Id3v2(1000), Frames(v1, 6)}), 2, 48000, 6 * 1152},
        {"ID3v2 tag with footer", Concat({Id3v2(300, true), Frames(v1, 2)}), 2, 48000, 2 * 1152},
        {"ID3v2 tag holding sync bytes",
         Concat({Id3v2(0), Bytes{'I', 'D', '3', 3, 0, 0, 0, 0, 0, 4, 0xFF, 0xFB, 0x90, 0}, Frames(v1, 2)}), 2, 48000,
         2 * 1152},
        {"trailing ID3v1 tag", Concat({Frames(v1, 4), Id3v1()}), 2, 48000, 4 * 1152},
        {"junk between frames skipped", junk, 2, 48000, 7 * 1152},
        {"cut-off last frame not counted", cut, 2, 48000, 5 * 1152},
        {"Xing frame is not audio", Concat({XingFrame(v1, 10), Frames(v1, 10)}), 2, 48000, 10 * 1152},
        {"Info frame, mono side info", Concat({XingFrame(v1mono, 4, "Info"), Frames(v1mono, 4)}), 1, 48000, 4 * 1152},
        {"Xing count bounds the audio", Concat({XingFrame(v1, 8), Frames(v1, 10)}), 2, 48000, 8 * 1152},
        {"Xing count beyond a cut file", Concat({XingFrame(v1, 100), Frames(v1, 10)}), 2, 48000, 10 * 1152},
        {"MPEG-2 Xing", Concat({XingFrame(v2, 3), Frames(v2, 5)}), 1, 24000, 3 * 576},
        {"VBRI frame", Concat({VbriFrame(v1, 6), Frames(v1, 9)}), 2, 48000, 6 * 1152},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto clip = AudioClip::FromBytes(std::span<const uint8_t>(c.file), "Sounds/Bgm/title.mp3", &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->name(), "title");
        EXPECT_EQ(clip->encoding(), AudioEncoding::Mp3);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.frequency);
        EXPECT_EQ(clip->samples(), c.samples);
        EXPECT_EQ(clip->lengthTicks(), SamplesToTicks(c.samples, c.frequency));
        // Mp3 data stays encoded in the clip, so there is no PCM view to hand out.
        EXPECT_TRUE(clip->pcm().empty());
        EXPECT_EQ(clip->encoded().size(), c.file.size());
    }
    // 10 frames of 1152 samples at 48 kHz: 0.24 s.
    auto clip = AudioClip::FromBytes(Frames(v1, 10), "x.mp3", nullptr);
    ASSERT_TRUE(clip);
    EXPECT_DOUBLE_EQ(clip->length(), 0.24);
}

// --- broken files ---

struct BadCase {
    // Passed as the clip's path, so it also opens the expected message. Its extension matters: the
    // same empty content gives a RIFF error for .wav and a frame error for .mp3.
    const char* label;
    Bytes file;
    const char* reason;
};

TEST(AudioClipErrors, EachBrokenFileGivesOneReasonAndNoClip) {
    const Bytes fmt16 = FmtBody(1, 2, 44100, 16);
    Bytes badAlign = fmt16;
    // Byte 12 is the low byte of the block align; two channels of 16 bits need 4.
    badAlign[12] = 3;
    Bytes truncData = Riff({{"fmt ", fmt16}, {"data", Pattern(40)}});
    // Drops 10 of the 40 data bytes while the chunk header still declares 40.
    truncData.resize(truncData.size() - 10);
    Bytes truncFmt = Riff({{"fmt ", fmt16}});
    // Leaves 10 of the 16 bytes of the fmt body.
    truncFmt.resize(truncFmt.size() - 6);
    Bytes truncHeader = Riff({{"fmt ", fmt16}});
    // Three bytes of an 8-byte chunk header, starting at offset 12 + 8 + 16 = 36.
    Append(truncHeader, Bytes{'d', 'a', 't'});
    truncHeader[4] = uint8_t(truncHeader.size() - 8);  // the RIFF size covers the cut header
    Bytes bigList = Riff({{"LIST", Pattern(4)}});
    // Byte 16 is the low byte of the chunk's size, after the 12-byte RIFF header and the 4-byte
    // chunk id. The size becomes 255 with 4 bytes present.
    bigList[16] = 0xFF;  // LIST size far past the end
    const Mp3Frame v1{};
    Bytes badId3Size = Id3v2(10);
    // The tag size is stored in four bytes of 7 bits each, so a set top bit makes it malformed.
    badId3Size[8] = 0x80;
    Bytes id3PastEnd = Id3v2(100);
    // The tag is 10 bytes of header plus 100 of body, hence the 110 declared in the message.
    id3PastEnd.resize(50);

    const std::vector<BadCase> cases = {
        {"Se/empty.wav", {}, "truncated RIFF header (0 bytes)"},
        {"Se/short.wav", {'R', 'I', 'F', 'F', 4, 0}, "truncated RIFF header (6 bytes)"},
        {"Se/avi.wav", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF/WAVE file"},
        {"Se/text.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF/WAVE file"},
        {"Se/nofmt.wav", Riff({{"data", Pattern(8)}}), "no fmt chunk"},
        {"Se/nodata.wav", Riff({{"fmt ", fmt16}}), "no data chunk"},
        {"Se/shortfmt.wav", Riff({{"fmt ", Pattern(10)}, {"data", Pattern(8)}}), "fmt chunk too short (10 bytes)"},
        {"Se/shortext.wav",
         Riff({{"fmt ",
                [&] {
                    Bytes f = fmt16;
                    // Together with the next byte this makes the little-endian format tag 0xFFFE,
                    // extensible, in a body that has just the 16 bytes of the plain form.
                    f[0] = 0xFE;
                    f[1] = 0xFF;
                    return f;
                }()},
               {"data", {}}}),
         "extensible fmt chunk too short (16 bytes)"},
        {"Se/cutfmt.wav", truncFmt, "fmt chunk is truncated (16 bytes declared, 10 present)"},
        {"Se/cutdata.wav", truncData, "data chunk is truncated (40 bytes declared, 30 present)"},
        {"Se/cuthead.wav", truncHeader, "truncated chunk header at offset 36"},
        {"Se/biglist.wav", bigList, "chunk 'LIST' at offset 12 runs past the end of the file"},
        {"Se/adpcm.wav", Riff({{"fmt ", FmtBody(2, 1, 22050, 4)}, {"data", Pattern(8)}}),
         "unsupported wav encoding (format tag 0x0002)"},
        {"Se/nochan.wav", Riff({{"fmt ", FmtBody(1, 0, 22050, 16)}, {"data", Pattern(8)}}),
         "fmt chunk gives zero channels"},
        {"Se/norate.wav", Riff({{"fmt ", FmtBody(1, 1, 0, 16)}, {"data", Pattern(8)}}), "invalid sample rate 0"},
        {"Se/12bit.wav", Riff({{"fmt ", FmtBody(1, 1, 8000, 12)}, {"data", Pattern(8)}}),
         "unsupported 12 bits per sample for PCM"},
        {"Se/float16.wav", Riff({{"fmt ", FmtBody(3, 1, 8000, 16)}, {"data", Pattern(8)}}),
         "unsupported 16 bits per sample for float"},
        {"Se/align.wav", Riff({{"fmt ", badAlign}, {"data", Pattern(8)}}),
         "block align 3 does not match 2 channels of 16 bits"},
        {"Bgm/empty.mp3", {}, "no MPEG audio frame found"},
        {"Bgm/text.mp3", Pattern(500), "no MPEG audio frame found"},
        {"Bgm/id3only.mp3", Id3v2(20), "no MPEG audio frame found"},
        {"Bgm/id3cut.mp3", {'I', 'D', '3', 4, 0, 0, 0}, "truncated ID3v2 tag header"},
        {"Bgm/id3size.mp3", badId3Size, "malformed ID3v2 tag size"},
        {"Bgm/id3long.mp3", id3PastEnd, "ID3v2 tag runs past the end of the file (110 bytes declared, 50 present)"},
        {"Bgm/xingonly.mp3", XingFrame(v1, 10), "no complete MPEG audio frames"},
        {"Bgm/freeformat.mp3", Bytes{0xFF, 0xFB, 0x00, 0x00, 0, 0, 0, 0}, "no MPEG audio frame found"},
        {"Voice/line.ogg", {'O', 'g', 'g', 'S', 0, 2}, "not a wav or mp3 file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        auto clip = AudioClip::FromBytes(std::span<const uint8_t>(c.file), c.label, &error);
        EXPECT_FALSE(clip);
        // An exact match, so the message must hold the path once and a single reason.
        EXPECT_EQ(error, std::string(c.label) + ": " + c.reason);
    }
}

// Every prefix of valid files is read without a fault (run under the sanitizers): a clip or
// an error, never both, never neither.
TEST(AudioClipErrors, EveryTruncationIsHandled) {
    const Mp3Frame v1{};
    // Chosen so that the cuts fall inside many structures: an odd-sized chunk, an extensible fmt
    // body, a tag with footer, Xing and VBRI frames, and a trailing tag.
    const std::vector<std::pair<const char*, Bytes>> files = {
        {"a.wav", Riff({{"LIST", Pattern(5)}, {"fmt ", FmtBody(3, 2, 48000, 32, true)}, {"data", Pattern(64)}})},
        {"a.mp3", Concat({Id3v2(20, true), XingFrame(v1, 3), Frames(v1, 3), Id3v1()})},
        {"b.mp3", Concat({VbriFrame(v1, 2), Frames(v1, 2)})},
    };
    for (const auto& [label, file] : files) {
        // Runs from the empty prefix up to and including the whole file.
        for (size_t n = 0; n <= file.size(); ++n) {
            std::string error;
            auto clip = AudioClip::FromBytes(std::span<const uint8_t>(file.data(), n), label, &error);
            // The two sides differ when exactly one of clip and error is present. The error string
            // is new in each round, so an old message can't hide a silent failure.
            ASSERT_NE(bool(clip), !error.empty()) << label << " cut at " << n << ": " << error;
        }
    }
}

TEST(AudioClipFile, LoadFileReadsThroughTheFileSystemAndNamesAMissingFile) {
    const test::TempFolder tmp("audio-clip");
    const std::filesystem::path& dir = tmp.path();
    tmp.Write("beep.wav", Wav(1, 1, 8000, 16, 800));
    platform::LocalFileSystem files;
    std::string error;
    auto clip = AudioClip::LoadFile(files, dir, "beep.wav", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name(), "beep");
    // 800 samples at 8000 Hz are a tenth of a second.
    EXPECT_EQ(clip->lengthTicks(), kTicks / 10);

    clip = AudioClip::LoadFile(files, dir, "missing.wav", &error);
    EXPECT_FALSE(clip);
    // The message names the full path with forward slashes, then the folder that was searched.
    EXPECT_EQ(error, (dir / "missing.wav").generic_string() + ": no such file in " + dir.string());
}

// --- clips made in code ---

TEST(AudioClipCreate, MadeInCodeIsSilentPcmOfTheGivenLength) {
    auto clip = AudioClip::Create("tone", 24000, 2, 48000);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "tone");
    EXPECT_EQ(clip->encoding(), AudioEncoding::Generated);
    EXPECT_EQ(clip->lengthTicks(), kTicks / 2);
    EXPECT_EQ(clip->sampleFormat(), SampleFormat::PcmS16);
    // 24000 samples x 2 channels x 2 bytes = 96000 bytes, already allocated and zero.
    EXPECT_EQ(clip->pcm().size(), 24000u * 2 * 2);
    EXPECT_TRUE(std::all_of(clip->pcm().begin(), clip->pcm().end(), [](uint8_t b) { return b == 0; }));
    // No file stands behind a generated clip, so there are no encoded bytes.
    EXPECT_TRUE(clip->encoded().empty());

    ScopedLogCapture log;
    Log::SetConsoleEnabled(false);
    // Each call has one bad argument: zero channels, a negative length, then a zero rate. Each
    // must give a null clip and its own log line, in call order.
    EXPECT_FALSE(AudioClip::Create("bad", 100, 0, 48000));
    EXPECT_FALSE(AudioClip::Create("bad", -1, 1, 48000));
    EXPECT_FALSE(AudioClip::Create("bad", 100, 1, 0));
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "[AudioClip] bad: cannot create a clip of 100 samples, 0 channels at 48000 Hz",
                               "[AudioClip] bad: cannot create a clip of -1 samples, 1 channels at 48000 Hz",
                               "[AudioClip] bad: cannot create a clip of 100 samples, 1 channels at 0 Hz",
                           }));
}

}  // namespace
