#include "engine/audio/wav_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/error.h"

namespace eng {
namespace {
void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
void putTag(std::vector<uint8_t>& b, const char* t) { b.insert(b.end(), t, t + 4); }
}  // namespace

WavWriter::~WavWriter() { close(); }

void WavWriter::open(const std::string& path, int channels, int sampleRate, Format format) {
    close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) throw DataError(path, "", std::string("a writable file (") + std::strerror(errno) + ")");
    path_ = path;
    channels_ = channels;
    rate_ = sampleRate;
    format_ = format;
    frames_ = 0;
    writeHeader();
}

void WavWriter::writeHeader() {
    const uint32_t bytesPer = format_ == Format::Pcm16 ? 2 : 4;
    const uint64_t data = uint64_t(frames_) * channels_ * bytesPer;
    // RIFF sizes are 32-bit; a run longer than that keeps the largest size a reader accepts.
    const uint32_t dataSize = uint32_t(std::min<uint64_t>(data, 0xFFFFFFFFu - 36));
    std::vector<uint8_t> h;
    putTag(h, "RIFF");
    put32(h, 36 + dataSize);
    putTag(h, "WAVE");
    putTag(h, "fmt ");
    put32(h, 16);
    put16(h, format_ == Format::Pcm16 ? 1 : 3);
    put16(h, uint32_t(channels_));
    put32(h, uint32_t(rate_));
    put32(h, uint32_t(rate_) * channels_ * bytesPer);
    put16(h, uint32_t(channels_) * bytesPer);
    put16(h, bytesPer * 8);
    putTag(h, "data");
    put32(h, dataSize);
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite(h.data(), 1, h.size(), file_);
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
            pcm[i] = int16_t(std::lrint(v * 32767.0f));
        }
        std::fwrite(pcm.data(), sizeof(int16_t), n, file_);
    }
    frames_ += frames;
}

void WavWriter::close() {
    if (!file_) return;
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
