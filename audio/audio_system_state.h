// The audio system's one shared state: the switch for all sound, the default roll-off
// distances, the containers in the main scene ("__SOUND_PLAYERS" with one object per played
// definition, "__SOUND_INSTANCES" with the pool of sound instances), the list of players, and
// the optional virtual listeners.
//
// Lifetime: made by AudioSystem::Init and owned by AudioSystem::state for the run. Its objects
// live in the main scene (build index 0), which stays open for the whole run; SetUp makes them
// and is run again if that scene was ever closed and opened again.
#pragma once

#include "engine/core/random.h"

#include <memory>
#include <vector>

#include "audio/simple_game_object_pool.h"
#include "audio/sound_definition_player.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

namespace kc::audio {

class AudioSystemState {
public:
    /// Pooled instances made at set-up (fewer in the editor mode, which starts often).
    static constexpr int kPoolSize = 256;
    static constexpr int kEditorPoolSize = 16;

    AudioSystemState();
    ~AudioSystemState();
    AudioSystemState(const AudioSystemState&) = delete;
    AudioSystemState& operator=(const AudioSystemState&) = delete;

    /// When false, every play request is refused.
    bool isAudioEnabled = true;
    /// The sounds' own random numbers (clips, pitches, start times), so that how often a
    /// sound plays never shifts what the game itself draws.
    eng::Random random;
    float maxDistance = 400;  ///< scene units: roll-off end for definitions without their own
    float minDistance = 50;   ///< scene units: full volume up to here, likewise
    eng::Ref<eng::GameObject> playersContainer;
    SimpleGameObjectPool audioSourceInstancePool;
    /// The inactive object every pooled instance is copied from.
    eng::Ref<eng::GameObject> instanceTemplate;
    /// Every player made, in order of creation.
    std::vector<eng::Ref<SoundDefinitionPlayer>> playerInstances;
    /// Place sounds relative to virtual listeners (see SoundInstanceUtils::UpdateTransform).
    bool useVirtualListeners = false;
    /// Virtual listeners by id; entries may be none.
    std::vector<eng::Ref<eng::GameObject>> listenerTransforms;
    /// The real listener that virtual positions are mapped onto. When none, the first enabled
    /// AudioListener of the open scenes is used, and without one the world itself.
    eng::Ref<eng::AudioListener> realListener;

    /// The application is paused or has lost focus. One flag for every instance, read from
    /// the application each time, so an instance taken from the pool never carries a pause
    /// notice it missed while it was idle.
    bool IsPaused() const;

    /// True when the containers and the pool exist.
    bool IsSetUp() const {
        return playersContainer && instanceTemplate && audioSourceInstancePool.containerTransform;
    }
    /// Makes the containers, the template and the pool in the main scene, unless they exist.
    /// Returns false when no scene is open yet.
    bool SetUp();

    /// The definition's live player, made now if it has none.
    SoundDefinitionPlayer& PlayerFor(const eng::AssetRef<SoundDefinition>& definition);

    /// Set-up waits for the main scene: this hook does it at the start of a frame.
    void AttachTo(eng::Engine& engine);

private:
    class StartHook;
    std::unique_ptr<StartHook> hook_;
    eng::Engine* engine_ = nullptr;
};

}  // namespace kc::audio
