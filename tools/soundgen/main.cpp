// soundgen: the content build's sound tool.
//   soundgen render RECIPE OUT.wav [--loudness DB] [--peak DB]
//   soundgen normalize IN.wav OUT.wav [--loudness DB] [--peak DB] [--trim]
//   soundgen voice-index OUT.json TABLE.json [--fallback EN.json]
//   soundgen measure FILE...
// Levels default to the effects target (-26 dB loudness, peaks at most -3 dBFS).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/loudness.h"
#include "engine/audio/wav_writer.h"
#include "engine/core/error.h"
#include "tools/soundgen/levels.h"
#include "tools/soundgen/recipe.h"

namespace {

// One set of options serves all the commands. parse does not know which command is running, so an
// option the command has no use for is accepted and ignored, such as --trim with render.
struct Options {
    std::vector<std::string> files;
    std::string fallback;
    double loudness = -26, peak = -3;
    bool trim = false;
};

// Starts at `from`, which main sets to 2 to skip the program name and the command. Options may
// stand anywhere among the files; the files keep their order, and main gives each its role by
// position.
Options parse(int argc, char** argv, int from) {
    Options o;
    for (int i = from; i < argc; ++i) {
        std::string a = argv[i];
        // The bound check keeps argv[++i] inside the arguments. A value option that comes last
        // fails it and ends up in the "--" branch as unknown. The value is taken without looking
        // at its dashes, so "--peak -3" works.
        if ((a == "--loudness" || a == "--peak") && i + 1 < argc) {
            (a == "--loudness" ? o.loudness : o.peak) = std::atof(argv[++i]);
        } else if (a == "--fallback" && i + 1 < argc) {
            o.fallback = argv[++i];
        } else if (a == "--trim") {
            o.trim = true;
        } else if (a.starts_with("--")) {
            throw eng::Error("soundgen: unknown option " + a);
        } else {
            o.files.push_back(a);
        }
    }
    return o;
}

void report(const std::string& file, const soundgen::LevelResult& r) {
    std::printf("%s: loudness %.1f dB, peak %.1f dBFS, gain %+.1f dB%s\n", file.c_str(),
                r.loudnessDb, r.peakDb, r.gainDb,
                r.peakLimited ? " (held by the peak ceiling)" : "");
}

int usage() {
    std::fprintf(stderr,
                 "usage: soundgen render RECIPE OUT.wav [--loudness DB] [--peak DB]\n"
                 "       soundgen normalize IN.wav OUT.wav [--loudness DB] [--peak DB] [--trim]\n"
                 "       soundgen voice-index OUT.json TABLE.json [--fallback EN.json]\n"
                 "       soundgen measure FILE...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string cmd = argv[1];
    try {
        // Parsed inside the try, so an unknown option ends as a message and exit code 1, while a
        // wrong command or file count falls through to usage and 2.
        Options o = parse(argc, argv, 2);
        if (cmd == "render" && o.files.size() == 2) {
            soundgen::Recipe r = soundgen::loadRecipe(o.files[0]);
            std::vector<float> s = soundgen::renderRecipe(r);
            // Changes `s` in place, so it has to run before the write; `lv` then describes the
            // samples in the file.
            auto lv = soundgen::normalize(s, 1, r.rate, o.loudness, o.peak);
            eng::WavWriter::writeFile(o.files[1], s.data(), int64_t(s.size()), 1, r.rate,
                                      eng::WavWriter::Format::Float32);
            report(o.files[1], lv);
        } else if (cmd == "normalize" && o.files.size() == 2) {
            auto clip = eng::AudioClip::load(o.files[0]);
            std::vector<float> s = clip->floatSamples();
            // Trimming comes before the gain because its -60 dBFS threshold is absolute: after +12
            // dB, noise at -65 dBFS would sit at -53 and be kept.
            if (o.trim) soundgen::trimSilence(s, clip->channels(), clip->sampleRate());
            auto lv =
                soundgen::normalize(s, clip->channels(), clip->sampleRate(), o.loudness, o.peak);
            // The count is in frames, not samples: 96000 interleaved stereo samples are 48000
            // frames. In render the two are equal, as the sound is mono.
            eng::WavWriter::writeFile(o.files[1], s.data(), int64_t(s.size() / clip->channels()),
                                      clip->channels(), clip->sampleRate(),
                                      eng::WavWriter::Format::Float32);
            report(o.files[1], lv);
        } else if (cmd == "voice-index" && o.files.size() == 2) {
            std::vector<std::string> missing;
            // The output comes first here, unlike in render and normalize.
            soundgen::writeVoiceIndex(o.files[0], o.files[1], o.fallback, missing);
            // Lines taken from the fallback are reported but are no failure; the exit code stays
            // 0.
            if (!missing.empty()) {
                std::string ids;
                for (const auto& id : missing) ids += (ids.empty() ? "" : ", ") + id;
                std::printf("%s: %zu line(s) in %s's words and voice: %s\n", o.files[1].c_str(),
                            missing.size(), o.fallback.c_str(), ids.c_str());
            }
        } else if (cmd == "measure" && !o.files.empty()) {
            // An eng::Error on one file ends the loop: earlier results are already printed, later
            // files are not measured.
            for (const auto& f : o.files) {
                auto clip = eng::AudioClip::load(f);
                auto m =
                    eng::measureLoudness(clip->samples(), clip->channels(), clip->sampleRate());
                std::printf(
                    "%s: %.3f s, %d Hz, %d ch, loudness %.1f dB, rms %.1f dB, peak %.1f dBFS\n",
                    f.c_str(), m.seconds, clip->sampleRate(), clip->channels(), m.loudnessDb,
                    m.rmsDb, m.peakDb);
            }
        } else {
            return usage();
        }
    } catch (const eng::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
