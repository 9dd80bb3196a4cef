/*
 * Converts between the bytes of a WAV file and a Wave. Read walks the chunks first, noting the
 * format fields and the data range, and judges them only after the walk, so the two chunks may
 * come in either order. Write produces a fixed 44-byte header followed by the samples. The small
 * helpers at the top handle little-endian numbers byte by byte, independent of the machine's own
 * byte order.
 */
#include "engine/audio/WavFile.h"

#include "engine/core/ContentError.h"

#include <cstdint>
#include <cstring>

namespace Engine {

namespace {

// The caller makes sure that four bytes exist at this offset. Going through unsigned char keeps a
// byte of 0x80 or more from being sign-extended over the higher bits.
std::uint32_t U32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t U16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

void PutU16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

}  // namespace

Wave WavFile::Read(std::string_view bytes, const std::string& file) {
    auto fail = [&file](const std::string& why) { return ContentError(file, "", why); };
    // Bytes 4 to 7, the size the header declares, are not consulted; chunk limits are tested
    // against the real length instead.
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        throw fail("not a WAV file (no RIFF/WAVE header)");
    }
    std::uint16_t format = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t bits = 0;
    bool haveFormat = false;
    std::string_view data;
    bool haveData = false;
    std::size_t at = 12;
    // Chunks follow one another, each padded to an even length; unknown ones are skipped.
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint32_t size = U32(bytes, at + 4);
        const std::size_t body = at + 8;
        // The loop condition guarantees that body is within the file, so the subtraction cannot
        // wrap, and comparing with the remainder avoids adding an untested size to an offset.
        if (size > bytes.size() - body) {
            throw fail("the '" + std::string(id) + "' chunk runs past the end of the file");
        }
        if (id == "fmt ") {
            if (size < 16) {
                throw fail("the format chunk is too short");
            }
            format = U16(bytes, body);
            channels = U16(bytes, body + 2);
            rate = U32(bytes, body + 4);
            bits = U16(bytes, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            // A view into the caller's bytes, not a copy; if there are several data chunks, the
            // last one counts.
            data = bytes.substr(body, size);
            haveData = true;
        }
        // An odd size has one pad byte after it: a 5-byte chunk moves on by 6.
        at = body + size + (size & 1u);
    }
    if (!haveFormat) {
        throw fail("no format chunk");
    }
    if (!haveData) {
        throw fail("no data chunk");
    }
    if (format != 1 || bits != 16) {
        throw fail("only 16-bit PCM is supported (this file has format " + std::to_string(format) + ", " +
                   std::to_string(bits) + " bits)");
    }
    // This must come before the frame count below, which divides by the channel count.
    if (channels < 1 || channels > 2) {
        throw fail("only mono or stereo is supported (this file has " + std::to_string(channels) +
                   " channels)");
    }
    if (rate < 8000 || rate > 192000) {
        throw fail("a sample rate of " + std::to_string(rate) + " Hz is out of range (8000..192000)");
    }
    // Bytes that do not fill a whole frame are dropped: 10 bytes of stereo give 2 frames.
    const std::size_t frames = data.size() / (2u * channels);
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        // An int holds the sum of two samples without overflow, and the mean fits 16 bits again:
        // two of -32768 sum to -65536 and give -32768.
        int sum = 0;
        for (std::size_t c = 0; c < channels; ++c) {
            sum += static_cast<std::int16_t>(U16(data, (i * channels + c) * 2));
        }
        // A stereo pair's mean, halves rounded away from zero as lround does.
        samples[i] = channels == 1 ? static_cast<std::int16_t>(sum)
                                   : static_cast<std::int16_t>(sum >= 0 ? (sum + 1) / 2 : (sum - 1) / 2);
    }
    return Wave(static_cast<int>(rate), std::move(samples));
}

std::string WavFile::Write(const Wave& wave) {
    const auto dataSize = static_cast<std::uint32_t>(wave.FrameCount() * 2);
    std::string out;
    out.reserve(44 + dataSize);
    out += "RIFF";
    // The size counts everything after the first 8 bytes: 100 frames are 200 data bytes, so 236 is
    // written and the file is 244 bytes long.
    PutU32(out, 36 + dataSize);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, static_cast<std::uint32_t>(wave.SampleRate()));
    // Bytes per second, then bytes per frame, then bits per sample; one mono frame is 2 bytes. The
    // data size is therefore even and needs no pad byte.
    PutU32(out, static_cast<std::uint32_t>(wave.SampleRate()) * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    out += "data";
    PutU32(out, dataSize);
    for (const std::int16_t s : wave.Samples()) {
        PutU16(out, static_cast<std::uint16_t>(s));
    }
    return out;
}

}  // namespace Engine
