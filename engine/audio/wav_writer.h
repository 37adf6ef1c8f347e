// Streams interleaved float frames into a WAV file (16-bit PCM or 32-bit float). The header is
// rewritten with the final sizes by close() (or the destructor), so a long run never holds its
// audio in memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace eng {

class WavWriter {
public:
    enum class Format { Pcm16, Float32 };

    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    /// Creates (or replaces) the file. Throws DataError naming it when it cannot be written.
    void open(const std::string& path, int channels, int sampleRate, Format format = Format::Pcm16);
    /// Appends frames (channels samples each); PCM output clamps to [-1, 1].
    void write(const float* samples, int64_t frames);
    /// Finishes the header and closes the file; does nothing when not open.
    void close();

    bool isOpen() const { return file_ != nullptr; }
    int64_t framesWritten() const { return frames_; }
    const std::string& path() const { return path_; }

    /// Writes a whole file at once (used by the content tool and tests).
    static void writeFile(const std::string& path, const float* samples, int64_t frames,
                          int channels, int sampleRate, Format format = Format::Pcm16);

private:
    void writeHeader();

    std::FILE* file_ = nullptr;
    std::string path_;
    int channels_ = 2, rate_ = 48000;
    Format format_ = Format::Pcm16;
    int64_t frames_ = 0;
};

}  // namespace eng
