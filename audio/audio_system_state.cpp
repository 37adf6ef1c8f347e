#include "audio/audio_system_state.h"

#include "audio/sound_instance.h"

namespace kc::audio {

// Runs the set-up at the start of each frame until it has been done, so that Init may be
// called before the main scene is open.
class AudioSystemState::StartHook final : public eng::System {
public:
    explicit StartHook(AudioSystemState& state) : state_(state) {}
    void beginFrame() override {
        if (!state_.IsSetUp()) state_.SetUp();
    }

private:
    AudioSystemState& state_;
};

AudioSystemState::AudioSystemState() = default;

AudioSystemState::~AudioSystemState() {
    // The engine may already be gone (end of the run); then there is nothing to detach from.
    if (hook_ && eng::Engine::exists() && &eng::engine() == engine_)
        engine_->removeSystem(hook_.get());
}

void AudioSystemState::AttachTo(eng::Engine& engine) {
    if (hook_) return;
    engine_ = &engine;
    hook_ = std::make_unique<StartHook>(*this);
    engine.addSystem(hook_.get());
}

bool AudioSystemState::IsPaused() const {
    if (!eng::Engine::exists()) return false;
    const eng::Application& app = eng::engine().app;
    return app.paused || !app.focused;
}

bool AudioSystemState::SetUp() {
    if (IsSetUp()) return true;
    eng::Engine& e = eng::engine();
    eng::Scene* main = e.scenes.sceneAt(0);
    if (!main || !main->isLoaded()) return false;

    // Left-overs of a half set-up (a container destroyed by hand) would be doubles.
    if (eng::GameObject* o = playersContainer.get()) e.destroy(o);
    if (eng::GameObject* o = audioSourceInstancePool.containerTransform.get()) e.destroy(o);

    // Objects without a parent go into the active scene, which is the main scene at start-up;
    // should another be active, the main scene stands in while the containers are made.
    eng::Scene* active = e.scenes.activeScene();
    if (active != main) e.scenes.setActiveScene(main);
    eng::GameObject* players = e.createObject("__SOUND_PLAYERS");
    eng::GameObject* instances = e.createObject("__SOUND_INSTANCES");
    if (active && active != main) e.scenes.setActiveScene(active);

    // The template never wakes: deactivated before its components are added.
    eng::GameObject* tmpl = e.createObject("Sound Instance Template", instances);
    tmpl->setActive(false);
    auto* source = tmpl->addComponent<eng::AudioSource>();
    auto* instance = tmpl->addComponent<SoundInstance>();
    instance->audioSource = source;  // copies refer to their own source

    playersContainer = players;
    instanceTemplate = tmpl;
    playerInstances.clear();
    audioSourceInstancePool = SimpleGameObjectPool{};
    audioSourceInstancePool.templateObject = tmpl;
    audioSourceInstancePool.containerTransform = instances;
    audioSourceInstancePool.instanceName = "Audio Source";
    audioSourceInstancePool.CreateInstancesInPool(e.app.isEditor ? kEditorPoolSize : kPoolSize);
    return true;
}

SoundDefinitionPlayer& AudioSystemState::PlayerFor(
    const eng::AssetRef<SoundDefinition>& definition) {
    if (SoundDefinitionPlayer* p = definition->playerInstance.get()) return *p;
    eng::GameObject* obj =
        eng::engine().createObject("Sound: " + definition->name, playersContainer.get());
    auto* player = obj->addComponent<SoundDefinitionPlayer>();
    player->definition = definition;
    definition->playerInstance = player;
    playerInstances.push_back(player);
    return *player;
}

}  // namespace kc::audio
