// The renderer: owns the playing state of every source and mixes it. It runs on the output's
// thread (the audio device's callback, or the frame thread for headless runs), takes commands
// from its inbox at the start of each render and never allocates or blocks while rendering.
// Internal to the audio layer; the game talks to AudioMixer.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/audio/audio_commands.h"

namespace eng::audio_internal {

/// The renderer's state of one source.
struct VoiceState {
    enum class Phase : uint8_t { Idle, Delayed, Playing, Releasing };
    SourceParams p;
    Phase phase = Phase::Idle;
    bool fresh = true;    ///< no gain ramp into its first rendered block
    bool culled = false;  ///< over the voice limit: runs on silently
    int64_t delay = 0;    ///< frames left before it sounds
    double pos = 0;       ///< playback position in clip frames
    double step = 0;      ///< clip frames per output frame at the end of the last block
    float gainL = 0, gainR = 0;
    uint32_t serial = 0;
    uint64_t order = 0;  ///< start order, for priority ties
};

class AudioRenderer {
public:
    AudioRenderer();

    /// Renders `frames` stereo frames (interleaved, replacing the contents of `out`). While
    /// no voice plays or waits it writes silence without mixing.
    void render(float* out, int frames);

    CommandInbox& inbox() { return inbox_; }
    /// The last command batch applied; clips replaced in it or earlier are no longer read.
    uint64_t appliedBatch() const { return appliedBatch_.load(std::memory_order_acquire); }

    /// Frames per internal block: settings, ramps and group transitions step at this rate.
    static constexpr int kBlock = 256;

private:
    struct Group {
        int parent = -1;
        float from = 1, to = 1;  // volume transition
        int64_t total = 0, done = 0;
        float value() const {
            return done >= total ? to : from + (to - from) * float(double(done) / total);
        }
    };

    void apply(const Command& c);
    bool anyVoice() const;
    VoiceState* voice(uint32_t slot);
    void advanceGroups(int frames);
    void chooseAudible();
    void targetGains(const VoiceState& v, float& l, float& r) const;
    void mixVoice(VoiceState& v, float* L, float* R, int frames);
    void limit(float* out, int frames);
    void publish();

    CommandInbox inbox_;
    std::vector<Command> work_;
    std::atomic<uint64_t> appliedBatch_{0};

    std::array<SourceChunk*, kMaxChunks> chunks_{};
    int chunkCount_ = 0;

    std::array<Group, kMaxGroups> groups_{};
    std::array<float, kMaxGroups> groupGain_{};  // effective gain at the end of this block

    Vec3 listenerPos_{};
    Quat listenerRot_{};
    bool paused_ = false;
    int voiceLimit_ = 0;
    bool limiterOn_ = true;
    float limiterGain_ = 1;
    uint64_t nextOrder_ = 1;
    std::vector<VoiceState*> candidates_;
    std::array<float, kBlock> blockL_{}, blockR_{};  // the block being mixed, planar
};

}  // namespace eng::audio_internal
