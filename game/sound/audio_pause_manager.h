// Switches the mixer between two snapshots: "paused" while the game is paused, "playing"
// otherwise, each over one second. The mixer's transitions count output time, not the
// game's scaled time, so they complete while the game stands still at time scale 0.
//
//   { "type": "AudioPauseManager",
//     "paused":  { "name": "paused",  "volumes": [ { "group": "effects", "volume": 0.25 } ] },
//     "playing": { "name": "playing", "volumes": [ { "group": "effects", "volume": 1 } ] } }
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace kc {

/// A named set of mixer group volumes.
struct MixerSnapshot {
    struct GroupVolume {
        std::string group;
        float volume = 1;
        static void describe(eng::Fields<GroupVolume>& f) { KC_FIELDS(f, group, volume); }
    };
    std::string name;
    std::vector<GroupVolume> volumes;
    static void describe(eng::Fields<MixerSnapshot>& f) { KC_FIELDS(f, name, volumes); }
};

class AudioPauseManager : public eng::Component {
    KC_COMPONENT(AudioPauseManager)
public:
    static constexpr double kTransitionSeconds = 1;
    MixerSnapshot paused;
    MixerSnapshot playing;

    static void describe(eng::Fields<AudioPauseManager>& f);
    void start() override;
    void update() override;

private:
    bool defined_ = false;
};

}  // namespace kc
