/*
 * Turns WAV or Ogg Vorbis bytes, or float samples already in memory, into immutable clips of
 * interleaved 16-bit samples. A file is read whole, its first bytes pick the decoder, and both
 * decoders pass their samples to the AudioClip constructor, which has the last word on channels,
 * rate and length. Bad file content throws DataError carrying the clip's name, while bad
 * constructor arguments throw a plain Error. Float input goes through toPcm, so files and
 * generated samples are rounded and clamped alike.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/error.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace eng {
namespace {

// Little-endian, built byte by byte so that neither the host's byte order nor the alignment of p
// matters. Nothing is bounds-checked: the caller must have four readable bytes. The top byte is
// widened to unsigned first, since shifting it by 24 as an int could reach the sign bit.
uint32_t readU32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint16_t readU16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// The length test comes first, so input too short for the tag gives false and is never read past
// its end.
bool startsWith(std::span<const uint8_t> b, size_t at, const char* tag) {
    size_t n = std::strlen(tag);
    return b.size() >= at + n && std::memcmp(b.data() + at, tag, n) == 0;
}

// Walks the chunks after the 12-byte RIFF/WAVE header, which decode has already matched. Unknown
// chunks are skipped, and the first data chunk ends the walk, so a format chunk must come before
// it.
std::shared_ptr<const AudioClip> decodeWav(std::span<const uint8_t> b, const std::string& name) {
    auto fail = [&](const std::string& path, const std::string& expected) -> void {
        throw DataError(name, path, expected);
    };
    int format = 0, channels = 0, rate = 0, bits = 0;
    bool haveFmt = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        uint32_t size = readU32(b.data() + at + 4);
        std::string tag(reinterpret_cast<const char*>(b.data() + at), 4);
        size_t body = at + 8;
        if (tag == "fmt ") {
            if (size < 16 || body + size > b.size()) fail("fmt", "a complete 16-byte format chunk");
            format = readU16(b.data() + body);
            channels = readU16(b.data() + body + 2);
            rate = int(readU32(b.data() + body + 4));
            bits = readU16(b.data() + body + 14);
            // WAVE_FORMAT_EXTENSIBLE keeps the real format code in its sub-format.
            if (format == 0xFFFE && size >= 26) format = readU16(b.data() + body + 24);
            haveFmt = true;
        } else if (tag == "data") {
            if (!haveFmt) fail("data", "a format chunk before the data chunk");
            // These checks must stay ahead of the arithmetic below: they keep the bytes per sample
            // and the channel count from being zero when they divide.
            if (channels < 1 || channels > 2) fail("fmt", "mono or stereo samples");
            if (rate < 1000 || rate > 384000) fail("fmt", "a sample rate from 1000 to 384000 Hz");
            bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            bool flt = format == 3 && (bits == 32 || bits == 64);
            if (!pcm && !flt)
                fail("fmt", "PCM samples of 8, 16, 24 or 32 bits, or 32/64-bit float");
            if (body + size > b.size())
                fail("data", "a data chunk of " + std::to_string(size) + " bytes, found " +
                                 std::to_string(b.size() - body) + " (file cut short)");
            size_t bytesPer = size_t(bits / 8);
            // Drops a partial frame at the end. With 16-bit stereo and a size of 10, 10 / 2 is 5
            // samples, / 2 is 2 frames, * 2 keeps 4 samples.
            size_t count = size / bytesPer / size_t(channels) * size_t(channels);
            if (count / size_t(channels) >= size_t(AudioClip::kMaxFrames))
                fail("data", "a clip of fewer than 2^30 frames");
            std::vector<int16_t> s(count);
            const uint8_t* p = b.data() + body;
            for (size_t i = 0; i < count; ++i, p += bytesPer) {
                int16_t v = 0;
                if (flt && bits == 32) {
                    float f;
                    // Copied rather than cast, because the sample may not be aligned for a float.
                    std::memcpy(&f, p, 4);
                    v = AudioClip::toPcm(f);
                } else if (flt) {
                    double d;
                    std::memcpy(&d, p, 8);
                    v = AudioClip::toPcm(float(d));
                } else if (bits == 8) {
                    // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128
                    // becomes 0 and 255 becomes 32512.
                    v = int16_t((int(p[0]) - 128) * 256);
                } else if (bits == 16) {
                    v = int16_t(readU16(p));
                } else {
                    // 24 and 32 bits: the top 16 bits, rounded; clamped where rounding would
                    // carry past full scale.
                    int64_t x = bits == 24
                                    ? int64_t(int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 |
                                                      uint32_t(p[2]) << 24))
                                    : int64_t(int32_t(readU32(p)));
                    // The 24-bit bytes sit in the top of the word so that their sign bit lands in
                    // place. The largest, 0x7FFFFF00, plus 32768 shifts down to 32768, which the
                    // clamp makes 32767; 64 bits keep that sum from overflowing.
                    v = int16_t(std::min<int64_t>((x + 32768) >> 16, 32767));
                }
                s[i] = v;
            }
            return std::make_shared<AudioClip>(std::move(s), channels, rate, name);
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    fail(haveFmt ? "data" : "fmt", haveFmt ? "a data chunk" : "a format chunk (file cut short?)");
    return nullptr;
}

/// True when the stream's last page is complete and marked as the end of the stream; a file
/// cut short fails this whether it was cut inside a page or between two.
bool oggEndsCleanly(std::span<const uint8_t> b) {
    // Hops from page to page: a 27-byte header, a table of segment sizes, then a body as long as
    // their sum. A cut body leaves `at` beyond the end, and stray bytes after the last page leave
    // it short, so both fail the equality below.
    size_t at = 0;
    uint8_t flags = 0;
    while (at + 27 <= b.size() && std::memcmp(b.data() + at, "OggS", 4) == 0) {
        const size_t segments = b[at + 26];
        if (at + 27 + segments > b.size()) return false;
        size_t body = 0;
        for (size_t k = 0; k < segments; ++k) body += b[at + 27 + k];
        flags = b[at + 5];
        at += 27 + segments + body;
    }
    return at == b.size() && (flags & 0x04) != 0;
}

std::shared_ptr<const AudioClip> decodeOgg(std::span<const uint8_t> b, const std::string& name) {
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_memory(b.data(), int(b.size()), &error, nullptr);
    if (!v) throw DataError(name, "", "Ogg Vorbis headers (error " + std::to_string(error) + ")");
    stb_vorbis_info info = stb_vorbis_get_info(v);
    if (info.channels < 1 || info.channels > 2) {
        stb_vorbis_close(v);
        throw DataError(name, "", "mono or stereo Ogg Vorbis audio");
    }
    std::vector<int16_t> s;
    unsigned expected = stb_vorbis_stream_length_in_samples(v);
    // The length is only a hint for reserving memory. From 2^28 frames up it is ignored, so a
    // damaged header cannot demand a huge allocation, and the vector grows as samples arrive.
    if (expected > 0 && expected < (1u << 28)) s.reserve(size_t(expected) * info.channels);
    // Decoded a chunk at a time straight into 16 bits: no float copy of the whole clip.
    short buf[4096];
    for (;;) {
        // The 4096 counts shorts over all channels, but n comes back in frames: stereo yields at
        // most 2048 frames, hence the multiplication when appending.
        int n = stb_vorbis_get_samples_short_interleaved(v, info.channels, buf, 4096);
        if (n <= 0 || s.size() / size_t(info.channels) >= size_t(AudioClip::kMaxFrames)) break;
        s.insert(s.end(), buf, buf + size_t(n) * info.channels);
    }
    stb_vorbis_close(v);
    // The loop above ends the same way for a finished stream and a cut one, so the pages
    // themselves are checked.
    if (!oggEndsCleanly(b) || s.empty())
        throw DataError(name, "", "a complete Ogg Vorbis stream (file cut short)");
    return std::make_shared<AudioClip>(std::move(s), info.channels, int(info.sample_rate), name);
}

}  // namespace

int16_t AudioClip::toPcm(float v) {
    // NaN or infinities (a float file can hold them) would poison the whole mix.
    if (!std::isfinite(v)) return 0;
    // 0.5 becomes 16384 and -1 becomes -32768, but 1 would give 32768, one more than 16 bits hold,
    // so it is capped at 32767.
    return int16_t(std::min(std::lround(std::clamp(double(v), -1.0, 1.0) * 32768), 32767L));
}

// Dividing by a power of two is exact here, so passing the result through toPcm gives the same
// integers back.
std::vector<float> AudioClip::floatSamples() const {
    std::vector<float> f(samples_.size());
    for (size_t i = 0; i < f.size(); ++i) f[i] = float(samples_[i]) * kSampleScale;
    return f;
}

AudioClip::AudioClip(std::vector<int16_t> samples, int channels, int sampleRate, std::string name)
    : samples_(std::move(samples)),
      channels_(channels),
      sampleRate_(sampleRate),
      name_(std::move(name)) {
    if (channels_ < 1 || channels_ > 2) throw Error("AudioClip: channels must be 1 or 2");
    if (sampleRate_ < 1) throw Error("AudioClip: sample rate must be positive");
    // Whole frames only, at most kMaxFrames - 1: five stereo samples make 2 frames and the resize
    // drops the fifth. The channel check above must run before this division.
    frames_ = std::min<int64_t>(int64_t(samples_.size() / size_t(channels_)), kMaxFrames - 1);
    samples_.resize(size_t(frames_) * size_t(channels_));
}

std::shared_ptr<const AudioClip> AudioClip::fromSamples(std::vector<float> samples, int channels,
                                                        int sampleRate, std::string name) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = toPcm(samples[i]);
    std::vector<float>().swap(samples);  // the floats go before the clip is made
    return std::make_shared<AudioClip>(std::move(pcm), channels, sampleRate, std::move(name));
}

std::shared_ptr<const AudioClip> AudioClip::makeEmpty(std::string name) {
    return std::make_shared<AudioClip>(std::vector<int16_t>{}, 1, 48000, std::move(name));
}

std::shared_ptr<const AudioClip> AudioClip::decode(std::span<const uint8_t> bytes,
                                                   const std::string& name) {
    // Matching WAVE at offset 8 also proves the 12 bytes that decodeWav steps over. The content
    // decides the format; a file extension plays no part.
    if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WAVE")) return decodeWav(bytes, name);
    if (startsWith(bytes, 0, "OggS")) return decodeOgg(bytes, name);
    throw DataError(name, "", "a WAV (RIFF/WAVE) or Ogg Vorbis file");
}

std::shared_ptr<const AudioClip> AudioClip::load(const std::string& path, const std::string& name) {
    const std::string& shown = name.empty() ? path : name;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(shown, "", "an existing, readable audio file");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return decode(bytes, shown);
}

}  // namespace eng
