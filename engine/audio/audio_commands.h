// The hand-off between the game thread (AudioMixer) and the renderer, which runs on the
// output's thread: commands travel one way in batches, play state and playback positions
// come back through per-source atomics. Internal to the audio layer.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/audio_types.h"

namespace eng::audio_internal {

/// Source settings as the renderer sees them. The clip pointer stays valid until the
/// renderer has applied the batch that replaced it (the mixer keeps the clip alive).
struct SourceParams {
    const AudioClip* clip = nullptr;
    float volume = 1, pitch = 1;
    bool loop = false;
    float spatialBlend = 0, minDistance = 50, maxDistance = 400;
    Vec3 position{};
    int group = 0;
    int priority = 128;
};

/// What the renderer tells the game thread about one source.
struct SourceFeedback {
    /// (serial of the last play, stop or seek applied) << 32 | 1 while playing or delayed.
    std::atomic<uint64_t> status{0};
    /// Playback position in seconds.
    std::atomic<double> position{0};
};

struct VoiceState;

/// Sources are made in chunks so that the renderer never allocates: the game thread makes a
/// chunk and hands it over; both sides keep the pointer until the mixer is destroyed.
struct SourceChunk {
    static constexpr int kSize = 256;
    SourceFeedback feedback[kSize];
    VoiceState* voices = nullptr;  ///< kSize of them, renderer only.
    SourceChunk();
    ~SourceChunk();
    SourceChunk(const SourceChunk&) = delete;
    SourceChunk& operator=(const SourceChunk&) = delete;
};
inline constexpr int kMaxChunks = 64;  ///< 16384 sources.

enum class CommandType : uint8_t {
    AdoptChunk,       // chunk
    SetParams,        // slot, params
    Play,             // slot, serial, a = delay (s), b = start position (s)
    Stop,             // slot, serial
    Seek,             // slot, serial, a = position (s)
    SetGroupVolume,   // slot = group, a = volume
    SetGroupParent,   // slot = group, value = parent
    TransitionGroup,  // slot = group, a = target volume, b = seconds
    SetListener,      // params.position, rotation
    SetPaused,        // value
    SetVoiceLimit,    // value
    SetLimiter,       // value
};

struct Command {
    CommandType type{};
    uint32_t slot = 0;
    uint32_t serial = 0;
    int value = 0;
    double a = 0, b = 0;
    SourceParams params;
    Quat rotation;
    SourceChunk* chunk = nullptr;
};

/// A mutex held only for a swap or an append. The renderer only ever try-locks it, so the
/// output's thread never waits for the game thread; a batch it misses arrives one render later.
class CommandInbox {
public:
    /// Game thread: hands over `batch` (left empty, possibly with another vector's capacity).
    void post(std::vector<Command>& commands, uint64_t batchNumber) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (pending_.empty()) {
            pending_.swap(commands);
        } else {
            pending_.insert(pending_.end(), commands.begin(), commands.end());
        }
        commands.clear();
        batch_ = batchNumber;
    }
    /// Renderer: swaps the pending commands into `into` (which must be empty). False when
    /// nothing was waiting or the game thread held the lock.
    bool take(std::vector<Command>& into, uint64_t& batchNumber) {
        std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
        if (!lock.owns_lock() || pending_.empty()) return false;
        pending_.swap(into);
        batchNumber = batch_;
        return true;
    }

private:
    std::mutex mutex_;
    std::vector<Command> pending_;
    uint64_t batch_ = 0;
};

}  // namespace eng::audio_internal
