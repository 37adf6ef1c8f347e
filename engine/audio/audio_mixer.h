// The mixer as the game sees it: audio sources, the listener, mixer groups and snapshots,
// and the application pause. 48 kHz stereo, 32-bit float inside.
//
// Threads: every function except render() belongs to the game thread. Changes made during a
// frame are collected and handed to the renderer together by submit(), which the output calls
// once per frame; render() runs wherever the output mixes (the audio device's thread, or the
// frame thread for headless runs) and never waits for the game thread.
//
// Lifetime: an output that renders this mixer must be destroyed before the mixer.
//
// Bad values never stop the game: non-finite numbers are ignored, with one warning per
// operation for the mixer's lifetime; out-of-range values are clamped as AudioSourceSettings
// describes. See engine/audio/README.md for the full list.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_commands.h"
#include "engine/audio/audio_types.h"

namespace eng {

namespace audio_internal {
class AudioRenderer;
}

/// The groups every mixer has; more can be added with addGroup.
inline constexpr GroupId kEffectsGroup{1};
inline constexpr GroupId kVoicesGroup{2};
inline constexpr GroupId kMusicGroup{3};

class AudioMixer {
public:
    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // --- Clips -------------------------------------------------------------------------------
    /// Loads a clip once per path (later calls share it while it is alive). A file that is
    /// missing, cut short or not audio logs the data error naming it and gives an empty clip,
    /// which plays nothing.
    ClipRef loadClip(const std::string& path);

    // --- Sources -----------------------------------------------------------------------------
    /// A new source with default settings, stopped. Throws Error past 16384 live sources.
    SourceId createSource();
    /// Stops and frees the source; its handle (and every copy) becomes stale.
    void destroySource(SourceId id);
    bool isValid(SourceId id) const;

    /// The source's settings (defaults for a stale handle).
    const AudioSourceSettings& settings(SourceId id) const;
    /// Sets every field at once, checked as the single setters check them.
    void setSettings(SourceId id, const AudioSourceSettings& s);
    /// A different clip stops the source (and resets its position).
    void setClip(SourceId id, ClipRef clip);
    void setVolume(SourceId id, float volume);
    void setPitch(SourceId id, float pitch);
    void setLoop(SourceId id, bool loop);
    void setSpatialBlend(SourceId id, float blend);
    /// Linear roll-off distances in scene units.
    void setDistances(SourceId id, float minDistance, float maxDistance);
    void setPosition(SourceId id, Vec3 position);
    /// Throws Error for a group that does not exist.
    void setGroup(SourceId id, GroupId group);
    void setPriority(SourceId id, int priority);

    /// Starts the source after `delaySeconds`, from the position set with setTime while it was
    /// stopped (else from 0); restarts it if it was playing. It counts as playing from this
    /// call on, through the delay. Negative delay counts as 0; NaN as 0 with a warning; above
    /// kMaxDelaySeconds (or infinite) is clamped to it with a warning.
    void play(SourceId id, double delaySeconds = 0);
    /// Stops at once (a few milliseconds' fade against clicks); cancels a pending delay.
    void stop(SourceId id);
    /// True from play() until stop() or the end of a clip that does not loop; also while the
    /// output is paused. False for stale handles.
    bool isPlaying(SourceId id) const;
    /// Playback position in seconds. While stopped: where the next play starts.
    double time(SourceId id) const;
    /// Moves the playback position (seconds; clamped to the clip, wrapped when looping). While
    /// stopped it sets where the next play starts.
    void setTime(SourceId id, double seconds);

    // --- Listener ----------------------------------------------------------------------------
    /// Where positional sources are heard from; pan follows the rotation's right axis.
    void setListener(Vec3 position, Quat rotation = {});
    Vec3 listenerPosition() const { return listenerPos_; }

    // --- Groups and snapshots ----------------------------------------------------------------
    /// A new group feeding `parent`. Throws Error for a duplicate name, an unknown parent or
    /// more than kMaxGroups groups.
    GroupId addGroup(const std::string& name, GroupId parent = kMasterGroup);
    /// Moves `group` under `parent`, or makes it a root of its own (its gain is then its own
    /// volume alone) with GroupId{-1}. Throws Error for master, unknown groups and a parent
    /// that is `group` or below it.
    void setGroupParent(GroupId group, GroupId parent);
    /// The group's parent; -1 for master and for roots.
    GroupId groupParent(GroupId group) const;
    /// The group of that name ("master", "effects", "voices", "music", or added), or -1.
    GroupId findGroup(std::string_view name) const;
    const std::string& groupName(GroupId group) const;
    /// Linear gain, 0 or more; takes effect at once (ramped over a few milliseconds) and ends
    /// a snapshot transition for that group.
    void setGroupVolume(GroupId group, float volume);
    /// The volume last set, or the target of the running transition.
    float groupVolume(GroupId group) const;

    /// A named set of group volumes; groups it leaves out keep their volume when it is
    /// applied. Adding a name again replaces that snapshot. Throws Error for unknown groups.
    SnapshotId addSnapshot(const std::string& name, std::vector<std::pair<GroupId, float>> volumes);
    SnapshotId findSnapshot(std::string_view name) const;
    /// Moves every group of the snapshot from its current volume to the snapshot's, linearly
    /// over `seconds` of output time (0 or less or NaN: at once; at most an hour). Asking
    /// again for the snapshot that is already the target lets the running transition go on,
    /// so callers may repeat the request every frame. Throws Error for an unknown snapshot.
    void transitionTo(SnapshotId snapshot, double seconds);
    /// The snapshot last transitioned to, unless a group volume was set since.
    SnapshotId currentSnapshot() const { return currentSnapshot_; }

    // --- Whole output ------------------------------------------------------------------------
    /// Application pause or lost focus: output silence and hold every source, delays included,
    /// until unpaused. Sources keep counting as playing.
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    /// At most this many sources sound at once; the rest keep time silently. 0 = no limit.
    void setVoiceLimit(int voices);
    /// The master limiter keeps the output within [-1, 1]; on by default.
    void setLimiter(bool on);

    // --- Frame hand-off ----------------------------------------------------------------------
    /// Game thread, once per frame (outputs do it): hands this frame's changes to the renderer.
    void submit();
    /// The output's thread: renders `frames` interleaved stereo frames into `out`.
    void render(float* out, int frames);

    int liveSourceCount() const { return liveSources_; }

private:
    struct Slot {
        uint32_t generation = 1;
        bool live = false;
        bool dirty = false;
        bool requested = false;  // play() called, no stop() since
        uint32_t serial = 0;     // of the last play, stop or seek sent
        double startAt = 0;      // where the next play starts
        double lastSetTime = 0;  // position sent with the last play or seek
        AudioSourceSettings settings;
    };

    Slot* slot(SourceId id);
    const Slot* slot(SourceId id) const;
    const audio_internal::SourceFeedback& feedback(uint32_t index) const;
    void markDirty(uint32_t index);
    void retire(ClipRef clip);
    void sendStop(uint32_t index, Slot& s);
    void push(const audio_internal::Command& c) { events_.push_back(c); }
    bool finite(double v, const char* operation);
    void warnOnce(const char* operation, const std::string& text);
    void checkGroup(GroupId g, const char* operation) const;

    std::unique_ptr<audio_internal::AudioRenderer> renderer_;
    std::vector<std::unique_ptr<audio_internal::SourceChunk>> chunks_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> dirtySlots_;
    int liveSources_ = 0;

    std::vector<audio_internal::Command> structural_, events_, batch_;
    uint64_t nextBatch_ = 1;
    std::deque<std::pair<uint64_t, ClipRef>> retired_;

    std::map<std::string, std::weak_ptr<const AudioClip>, std::less<>> clipCache_;

    struct GroupInfo {
        std::string name;
        int parent = -1;
        float volume = 1;
    };
    std::vector<GroupInfo> groups_;
    struct Snapshot {
        std::string name;
        std::vector<std::pair<GroupId, float>> volumes;
    };
    std::vector<Snapshot> snapshots_;
    SnapshotId currentSnapshot_{};

    Vec3 listenerPos_{};
    Quat listenerRot_{};
    bool listenerDirty_ = false;
    bool paused_ = false;
    std::vector<std::string> warnedOps_;  // operations already warned about
};

}  // namespace eng
