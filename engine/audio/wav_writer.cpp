/*
 * Writes a WAV file by putting down a header first, appending the samples behind it and rewriting
 * the header in place at the end. The frame count links these steps: write adds to it and
 * writeHeader derives the sizes from it. The calls go open, then write as often as needed, then
 * close.
 */
#include "engine/audio/wav_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/error.h"

namespace eng {
namespace {
/// The 44-byte header of a plain WAV file, little-endian.
class Header {
public:
    // Stores the low 16 bits, low byte first: 0x1234 becomes 34 12.
    void u16(uint32_t v) {
        b_[n_++] = uint8_t(v);
        b_[n_++] = uint8_t(v >> 8);
    }
    void u32(uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void tag(const char* t) {
        for (int k = 0; k < 4; ++k) b_[n_++] = uint8_t(t[k]);
    }
    const uint8_t* data() const { return b_; }
    size_t size() const { return n_; }

private:
    uint8_t b_[44] = {};
    size_t n_ = 0;
};
}  // namespace

WavWriter::~WavWriter() {
    close();
}

void WavWriter::open(const std::string& path, int channels, int sampleRate, Format format) {
    // Finishes a file left open, so one writer can serve several files in turn.
    close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_)
        throw DataError(path, "", std::string("a writable file (") + std::strerror(errno) + ")");
    path_ = path;
    channels_ = channels;
    rate_ = sampleRate;
    format_ = format;
    frames_ = 0;
    // With no frames counted yet, this mainly claims the header's 44 bytes, so that the samples
    // land behind them.
    writeHeader();
}

void WavWriter::writeHeader() {
    const uint32_t bytesPer = format_ == Format::Pcm16 ? 2 : 4;
    // One second of 48 kHz stereo PCM is 48000 * 2 * 2 = 192000 bytes.
    const uint64_t data = uint64_t(frames_) * channels_ * bytesPer;
    // RIFF sizes are 32-bit; a run longer than that keeps the largest size a reader accepts.
    const uint32_t dataSize = uint32_t(std::min<uint64_t>(data, 0xFFFFFFFFu - 36));
    Header h;
    h.tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes, plus the
    // data.
    h.u32(36 + dataSize);
    h.tag("WAVE");
    h.tag("fmt ");
    h.u32(16);
    // The WAV format codes: 1 is integer PCM, 3 is IEEE float.
    h.u16(format_ == Format::Pcm16 ? 1 : 3);
    h.u16(uint32_t(channels_));
    h.u32(uint32_t(rate_));
    h.u32(uint32_t(rate_) * channels_ * bytesPer);
    h.u16(uint32_t(channels_) * bytesPer);
    h.u16(bytesPer * 8);
    h.tag("data");
    h.u32(dataSize);
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite(h.data(), 1, h.size(), file_);
    // Returns to the end, or the next write would overwrite samples from the start.
    std::fseek(file_, 0, SEEK_END);
}

void WavWriter::write(const float* samples, int64_t frames) {
    if (!file_ || frames <= 0) return;
    const size_t n = size_t(frames) * size_t(channels_);
    if (format_ == Format::Float32) {
        std::fwrite(samples, sizeof(float), n, file_);
    } else {
        std::vector<int16_t> pcm(n);
        for (size_t i = 0; i < n; ++i) {
            float v = std::clamp(samples[i], -1.0f, 1.0f);
            // Scaling by 32767 keeps both ends in range: 1 gives 32767 and -1 gives -32767.
            pcm[i] = int16_t(std::lrint(v * 32767.0f));
        }
        std::fwrite(pcm.data(), sizeof(int16_t), n, file_);
    }
    frames_ += frames;
}

void WavWriter::close() {
    if (!file_) return;
    // Has to come before fclose, as it seeks and writes in the open file.
    writeHeader();
    std::fclose(file_);
    file_ = nullptr;
}

void WavWriter::writeFile(const std::string& path, const float* samples, int64_t frames,
                          int channels, int sampleRate, Format format) {
    WavWriter w;
    w.open(path, channels, sampleRate, format);
    w.write(samples, frames);
    w.close();
}

}  // namespace eng
