/*
 * Checks reading and writing of WAV data entirely in memory, with no file on disk. U32, U16 and
 * File assemble the bytes of a small file, which WavFile::Read turns into a Wave or rejects with a
 * ContentError. Some tests send samples through Write and Read or compare the written bytes with
 * the input, others look at stereo folding, skipped chunks and exact error texts. The path given
 * to Read is a label that comes back in the errors.
 */
#include "engine/audio/WavFile.h"
#include "engine/core/ContentError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Lowest byte first, as RIFF stores its numbers: U32(16) gives the bytes 16, 0, 0, 0. The brace
// list keeps those zero bytes, where a C string would stop at the first.
std::string U32(std::uint32_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
            static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
}
std::string U16(std::uint16_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

// A file by hand: format, channels, rate, bits and the data chunk's bytes.
std::string File(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                 const std::string& data) {
    // For 2 channels at 8000 Hz and 16 bits, this writes 32000 bytes per second and 4 bytes per
    // frame.
    std::string fmt = U16(format) + U16(channels) + U32(rate) + U32(rate * channels * bits / 8) +
                      U16(static_cast<std::uint16_t>(channels * bits / 8)) + U16(bits);
    std::string body = "WAVE" + std::string("fmt ") + U32(16) + fmt + "data" +
                       U32(static_cast<std::uint32_t>(data.size())) + data;
    return "RIFF" + U32(static_cast<std::uint32_t>(body.size())) + body;
}

TEST(WavFile, WrittenSamplesReadBackAtTheirRate) {
    const Engine::Wave wave(22050, std::vector<float>{0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f});
    const Engine::Wave back = Engine::WavFile::Read(Engine::WavFile::Write(wave), "x.wav");
    EXPECT_EQ(back.SampleRate(), 22050);
    ASSERT_EQ(back.FrameCount(), 6u);
    const float expected[] = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.0f};  // 2.0 is clipped
    for (std::size_t i = 0; i < 6; ++i) {
        // The tolerance is two steps of a 16-bit sample, which leaves room for rounding.
        EXPECT_NEAR(back.Sample(i), expected[i], 1.0f / 16384.0f) << i;
    }
}

TEST(WavFile, AFilesSamplesAreKeptAsTheyAreAndWrittenBackUnchanged) {
    const std::string file =
        File(1, 1, 22050, 16, U16(0x8000) + U16(0xFFFF) + U16(1) + U16(12345) + U16(32767));
    const Engine::Wave wave = Engine::WavFile::Read(file, "m.wav");
    EXPECT_EQ(wave.Samples(), (std::vector<std::int16_t>{-32768, -1, 1, 12345, 32767}));
    EXPECT_FLOAT_EQ(wave.Sample(0), -1.0f);
    EXPECT_EQ(Engine::WavFile::Write(wave), file);
}

TEST(WavFile, StereoIsFoldedToMonoAndUnknownChunksAreSkipped) {
    // Left +16384, right 0: half of the left.
    std::string file = File(1, 2, 8000, 16, U16(16384) + U16(0) + U16(16384) + U16(16384));
    // A "LIST" chunk of odd length (padded) before the format chunk.
    file.insert(12, "LIST" + U32(3) + std::string("abc") + std::string(1, '\0'));
    // The insert added 12 bytes, pad included, so the RIFF size is written again: the whole length
    // less the 8 bytes of "RIFF" and the size itself.
    file.replace(4, 4, U32(static_cast<std::uint32_t>(file.size() - 8)));
    const Engine::Wave wave = Engine::WavFile::Read(file, "s.wav");
    ASSERT_EQ(wave.FrameCount(), 2u);
    EXPECT_FLOAT_EQ(wave.Sample(0), 0.25f);
    EXPECT_FLOAT_EQ(wave.Sample(1), 0.5f);
}

TEST(WavFile, BrokenFilesNameTheFileAndWhatIsWrong) {
    struct Case {
        std::string Bytes;
        std::string Message;
    };
    // 48 bytes: 12 of RIFF header, 24 of format chunk, 8 of data header and 4 of samples. Cutting
    // 2 leaves the data chunk short, and keeping 36 ends right after the format chunk.
    const std::string pcm = File(1, 1, 8000, 16, U16(1) + U16(2));
    const Case cases[] = {
        {"hello", "Sounds/Bad.wav: not a WAV file (no RIFF/WAVE header)"},
        {File(1, 1, 8000, 8, "ab"),
         "Sounds/Bad.wav: only 16-bit PCM is supported (this file has format 1, 8 bits)"},
        {File(3, 1, 8000, 32, "abcd"),
         "Sounds/Bad.wav: only 16-bit PCM is supported (this file has format 3, 32 bits)"},
        {File(1, 6, 8000, 16, "abcd"),
         "Sounds/Bad.wav: only mono or stereo is supported (this file has 6 channels)"},
        {File(1, 1, 100, 16, "ab"), "Sounds/Bad.wav: a sample rate of 100 Hz is out of range (8000..192000)"},
        {pcm.substr(0, pcm.size() - 2), "Sounds/Bad.wav: the 'data' chunk runs past the end of the file"},
        {pcm.substr(0, 36), "Sounds/Bad.wav: no data chunk"},
        {"RIFF" + U32(4) + "WAVE", "Sounds/Bad.wav: no format chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        try {
            Engine::WavFile::Read(c.Bytes, "Sounds/Bad.wav");
            ADD_FAILURE() << "no error";
        } catch (const Engine::ContentError& e) {
            EXPECT_EQ(std::string(e.what()), c.Message);
            EXPECT_EQ(e.File(), "Sounds/Bad.wav");
        }
    }
}

}  // namespace
