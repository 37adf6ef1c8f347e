// Small value types shared by the mixer, its renderer and the outputs.
// Units: seconds for times, scene units for positions and distances, linear gain for volumes
// (1 = unchanged). The mix runs at kMixRate frames per second, stereo, 32-bit float.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/math.h"

namespace eng {

class AudioClip;

/// Frames per second of the mix and of every output.
inline constexpr int kMixRate = 48000;
/// Output channels (left, right), interleaved.
inline constexpr int kMixChannels = 2;

/// Highest pitch a source plays at; higher requests are clamped to it.
inline constexpr float kMaxPitch = 8.0f;
/// Longest start delay; longer (or infinite) requests are clamped to it with a warning.
inline constexpr double kMaxDelaySeconds = 3600.0;
/// Most mixer groups, master included.
inline constexpr int kMaxGroups = 32;

/// A source as the game thread knows it. The generation makes a handle to a destroyed source
/// harmless: every operation on it does nothing and every query gives the default.
struct SourceId {
    uint32_t index = 0;
    uint32_t generation = 0;  ///< 0 never names a live source.
    constexpr bool operator==(const SourceId&) const = default;
    constexpr explicit operator bool() const { return generation != 0; }
};

/// A mixer group. Group 0 is the master; every other group feeds its parent.
struct GroupId {
    int index = 0;
    constexpr bool operator==(const GroupId&) const = default;
};
inline constexpr GroupId kMasterGroup{0};

/// A named set of group volumes.
struct SnapshotId {
    int index = -1;
    constexpr bool operator==(const SnapshotId&) const = default;
    constexpr explicit operator bool() const { return index >= 0; }
};

/// Everything about a source except its play state. Fields are checked when set: non-finite
/// numbers are ignored (one warning), the rest is clamped as each field says.
struct AudioSourceSettings {
    /// The clip to play; none or an empty clip plays nothing. Shared with the caller.
    std::shared_ptr<const AudioClip> clip;
    /// Linear gain, 0 or more (negative counts as 0).
    float volume = 1;
    /// Playback speed and pitch, 1 = unchanged. Clamped to [0, kMaxPitch]; 0 holds the
    /// playback position and sounds silence while the source keeps playing.
    float pitch = 1;
    bool loop = false;
    /// 0 = plain stereo (position ignored), 1 = fully positional; clamped to [0, 1].
    float spatialBlend = 0;
    /// Linear roll-off: full volume up to minDistance, silent from maxDistance on (scene
    /// units, negative counts as 0). When maxDistance <= minDistance the sound is at full
    /// volume up to minDistance and silent beyond it.
    float minDistance = 50;
    float maxDistance = 400;
    /// World position, used when spatialBlend > 0.
    Vec3 position{};
    GroupId group = kMasterGroup;
    /// Used only when a voice limit is set: lower values are kept first (0 = most
    /// important, 256 = least); clamped to [0, 256].
    int priority = 128;
};

}  // namespace eng
