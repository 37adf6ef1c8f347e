/*
 * Runs a pooled sound from the play request until its object returns to the pool. Play settles the
 * refusals first, then takes an inactive object, resets it, fills in fade, volume, pitch and
 * source settings, places it and starts it. From then on SoundInstance::lateUpdate calls the
 * update functions here and, when the sound is over, StopAndDestroy, which either sets up a fade
 * for lateUpdate to finish or ends the instance through Destroy. The generation counter moves at
 * both ends of a play, which is how a SoundRef notices that its sound is over.
 */
#include "audio/sound_instance_utils.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/audio/audio_service.h"
#include "engine/core/log.h"

namespace kc::audio {

namespace {

// Traces carry rounded numbers so that runs compare line by line.
double rounded(double v) {
    // Four decimals are kept: 0.123456 becomes 1234.56, then 1235, then 0.1235.
    return std::round(v * 1e4) / 1e4;
}

void traceRefused(const SoundDefinition* definition, const eng::GameObject& owner,
                  const char* reason) {
    eng::Engine& e = eng::engine();
    // Leaves before the fields are built, so an untraced run does not pay for the owner's path.
    if (!e.traceSink) return;
    e.trace("sound.refused", {{"definition", definition ? definition->name : std::string()},
                              {"owner", owner.path()},
                              {"reason", reason}});
}

std::string describeDefinition(const SoundDefinition& d) {
    return "sound definition '" + d.name + "'" + (d.path.empty() ? "" : " (" + d.path + ")");
}

// The definition's group when the mixer has it; else the master, reported once per definition
// (the audio source would otherwise warn once for every pooled instance it lands on).
const std::string& mixerGroupFor(const SoundDefinition& d, SoundDefinitionPlayer& player) {
    static const std::string master = "master";
    if (d.mixerGroup.empty()) return master;
    eng::AudioService* service = eng::AudioService::current();
    // Without an audio service there is no mixer to ask, so the definition's name is passed on
    // unchecked and no warning is given.
    if (!service || service->mixer().findGroup(d.mixerGroup).index >= 0) return d.mixerGroup;
    if (!player.warnedUnknownGroup) {
        player.warnedUnknownGroup = true;
        eng::logWarning(describeDefinition(d) + ": no mixer group \"" + d.mixerGroup +
                        "\"; it plays through the master");
    }
    return master;
}

}  // namespace

SoundInstance* SoundInstanceUtils::Play(AudioSystemState* state,
                                        const eng::AssetRef<SoundDefinition>& definition,
                                        eng::GameObject& owner, eng::Vec3 position,
                                        float normalizedVolume, float normalizedPitch, float delay,
                                        bool followOwner,
                                        const eng::AssetRef<eng::AudioClipAsset>& overrideClip) {
    eng::Engine& e = eng::engine();
    if (!state || !state->isAudioEnabled) {
        traceRefused(definition.get(), owner, "audio off");
        return nullptr;
    }
    if (!definition) {
        eng::logWarning("AudioSystem.Play: no sound definition given (owner '" + owner.path() +
                        "')");
        traceRefused(nullptr, owner, "no definition");
        return nullptr;
    }
    // Comes before PlayerFor, whose player objects live in the main scene.
    if (!state->SetUp()) {
        traceRefused(definition.get(), owner, "no main scene");
        return nullptr;
    }
    const SoundDefinition& def = *definition;
    SoundDefinitionPlayer& player = state->PlayerFor(definition);
    // Checked ahead of the repeat window because ChooseClip needs at least one clip; an override
    // clip lets a definition without clips play.
    if (!overrideClip && def.clips.empty()) {
        if (!player.warnedNoClips) {
            player.warnedNoClips = true;
            eng::logWarning(describeDefinition(def) + ": no clips; its plays are refused");
        }
        traceRefused(&def, owner, "no clips");
        return nullptr;
    }

    // Read once, so that Admit and MarkPlayed judge and move the window by the same time.
    const double now = e.time.time;
    const auto admission = player.Admit(now);
    if (admission == SoundDefinitionPlayer::Admission::Dropped) {
        traceRefused(&def, owner, "throttled");
        return nullptr;
    }
    // The random draws run in a fixed order: clip, delay, volume, pitch. Reordering them would
    // change what a given random sequence produces.
    eng::AssetRef<eng::AudioClipAsset> clip = player.ChooseClip(overrideClip, state->random);
    delay = player.StartDelay(delay, admission, state->random);

    SimpleGameObjectPool& pool = state->audioSourceInstancePool;
    eng::GameObject* obj = pool.CreateDisabled();
    SoundInstance* inst = obj->getComponent<SoundInstance>();
    if (!inst || !inst->audioSource) {
        pool.Destroy(obj);
        throw eng::Error("SoundInstanceUtils.Play: the pooled object '" + obj->path() +
                         "' has no SoundInstance with an audio source");
    }
    obj->transform().setPosition({});
    obj->transform().setRotation({});
    // The object is still inactive here, so it is enabled with its flags, time and group already
    // reset.
    InitFromPoolBeforeEnable(*inst);
    obj->setActive(true);

    inst->state = state;
    inst->owner = &owner;
    inst->followOwner = followOwner;
    inst->definition = definition;
    // A followed sound is stored relative to its owner: with an unrotated, unscaled owner at x =
    // 5, a sound at x = 7 is kept as 2, and UpdateTransform turns it back into 7.
    inst->localPosition =
        followOwner ? owner.transform().inverseTransformPoint(position) : position;

    // Set before the first UpdateNormalizedVolume, which reads the fade level; otherwise the
    // source would start with the level left from the instance's last play.
    if (def.fadeInTime > 0) {
        inst->fade = 0;
        inst->fadeTime = def.fadeInTime;
        inst->fadeProgress = 0;
    } else {
        inst->fade = 1;
        inst->fadeTime = 0;
        inst->fadeProgress = 1;
    }
    inst->fadeStart = 0;
    inst->fadeEnd = 1;

    inst->normalizedVolume = def.randomVolume ? state->random.value() : normalizedVolume;
    UpdateNormalizedVolume(*inst);
    inst->normalizedPitch = def.randomPitch ? state->random.value() : normalizedPitch;
    UpdateNormalizedPitch(*inst);

    eng::AudioSource& source = *inst->audioSource;
    source.playOnAwake = false;
    source.clip = clip;
    source.spatialBlend = def.spatialBlend;
    source.loop = def.loop;
    source.minDistance = def.useCustomRolloff ? def.rolloffMinDistance : state->minDistance;
    source.maxDistance = def.useCustomRolloff ? def.rolloffMaxDistance : state->maxDistance;
    source.group = mixerGroupFor(def, player);
    source.priority = def.priority;
    inst->listenerId = def.listenerId;

    try {
        UpdateTransform(*inst);
    } catch (...) {
        // Not started: give the object back rather than leave it active and never ended.
        pool.Destroy(obj);
        // The instance was not yet marked alive and MarkPlayed has not run, so a failed placement
        // does not move the repeat window.
        throw;
    }

    // Zero and negative delays take the immediate form.
    if (delay > std::numeric_limits<float>::denorm_min())
        source.play(delay);
    else
        source.play();
    ++inst->generation_;  // a new play: references to the instance's earlier ones read as none
    // Set once the source has been started: until then lateUpdate skips the instance and a
    // SoundRef made from it reads as none.
    inst->isAlive_ = true;
    player.MarkPlayed(admission, now);

    if (e.traceSink) {
        eng::Json fields = {{"definition", def.name},
                            {"clip", clip ? clip->name : std::string()},
                            {"volume", rounded(def.MapVolume(inst->normalizedVolume, 1))},
                            {"pitch", rounded(source.pitch)},
                            {"owner", owner.path()}};
        if (delay > 0) fields["delay"] = rounded(delay);
        e.trace("sound.play", std::move(fields));
    }
    return inst;
}

void SoundInstanceUtils::StopAndDestroy(SoundInstance* instance, float fadeOutTime) {
    if (!instance || instance->isDestroying || !instance->isAlive_) return;
    // A negative time without a definition counts as 0 and ends the sound at once.
    if (fadeOutTime < 0) fadeOutTime = instance->definition ? instance->definition->fadeOutTime : 0;
    if (fadeOutTime > 0) {
        // Starts from the present level, so a sound stopped during its fade-in at 0.4 goes from
        // 0.4 to 0 without a jump.
        instance->fadeStart = instance->fade;
        instance->fadeEnd = 0;
        instance->fadeTime = fadeOutTime;
        instance->fadeProgress = 0;
        instance->isDestroying = true;
    } else {
        // isDestroying stays false on this path. lateUpdate tests that flag right after calling
        // here, and would end the instance a second time if it were set with no fade running.
        Destroy(instance);
    }
}

void SoundInstanceUtils::Destroy(SoundInstance* instance) {
    if (!instance) return;
    // The callback is moved out and the member cleared before the call, so it cannot run twice and
    // a later play does not inherit it. It runs while the instance still counts as alive and its
    // SoundRefs still resolve.
    if (std::function<void()> callback = std::move(instance->onDestroyed)) {
        instance->onDestroyed = nullptr;
        callback();
    }
    ++instance->generation_;
    instance->isAlive_ = false;
    eng::GameObject& obj = instance->gameObject();
    if (instance->state)
        instance->state->audioSourceInstancePool.Destroy(&obj);
    else
        obj.setActive(false);
}

// With virtual listeners, a sound keeps to the real listener the offset it has to its own
// virtual listener (a split view with one real ear).
void SoundInstanceUtils::UpdateTransform(SoundInstance& instance) {
    eng::GameObject* owner = instance.owner.get();
    if (!owner) return;  // stays where it last was
    eng::Vec3 position = instance.followOwner
                             ? owner->transform().transformPoint(instance.localPosition)
                             : instance.localPosition;
    AudioSystemState* state = instance.state;
    if (state && state->useVirtualListeners) {
        eng::GameObject* listener = GetListenerTransform(*state, instance.listenerId);
        if (!listener)
            throw eng::Error("No listener found with id " + std::to_string(instance.listenerId));
        // With no rotation or scale, a sound at x = 13 and a virtual listener at x = 10 give an
        // offset of 3; a real listener at x = 100 then puts the sound at x = 103.
        const eng::Vec3 local = listener->transform().inverseTransformPoint(position);
        // Looked up on first need and kept in the state; the search repeats while the reference is
        // none.
        if (!state->realListener)
            state->realListener = eng::engine().findObjectOfType<eng::AudioListener>();
        eng::AudioListener* real = state->realListener.get();
        // With no real listener the offset itself serves as the world position, as if the ear
        // stood at the origin.
        position = real ? real->transform().transformPoint(local) : local;
    }
    instance.transform().setPosition(position);
}

void SoundInstanceUtils::UpdateNormalizedVolume(SoundInstance& instance) {
    if (!instance.definition) return;
    // lateUpdate repeats this for a live sound, so a volume written straight to the source is soon
    // overwritten; steer normalizedVolume instead. The pitch below works the same way.
    instance.audioSource->volume =
        instance.definition->MapVolume(instance.normalizedVolume, instance.fade);
}

void SoundInstanceUtils::UpdateNormalizedPitch(SoundInstance& instance) {
    if (!instance.definition) return;
    instance.audioSource->pitch = instance.definition->MapPitch(instance.normalizedPitch);
}

void SoundInstanceUtils::InitFromPoolBeforeEnable(SoundInstance& instance) {
    instance.keepAliveWhenPaused = false;
    instance.destroyWhenOwnerInactiveOrDestroyed = true;
    instance.isDestroying = false;
    if (eng::AudioSource* source = instance.audioSource.get()) {
        source->setTime(0);
        source->group = "master";
    }
}

eng::GameObject* SoundInstanceUtils::GetListenerTransform(const AudioSystemState& state, int id) {
    // The negative test must come before the cast to size_t, which would turn -1 into a huge
    // index.
    if (id < 0 || id >= int(state.listenerTransforms.size())) return nullptr;
    return state.listenerTransforms[size_t(id)].get();
}

int SoundInstanceUtils::GetListenerId(const AudioSystemState& state,
                                      const eng::GameObject* listener) {
    // Without this test nullptr would match the first empty entry: in a list of A, empty, B it
    // would give 1.
    if (!listener) return -1;
    for (size_t i = 0; i < state.listenerTransforms.size(); ++i)
        if (state.listenerTransforms[i].get() == listener) return int(i);
    return -1;
}

void SoundInstanceUtils::SetListenerTransform(AudioSystemState& state, int cameraId,
                                              eng::GameObject* listener) {
    if (cameraId < 0)
        throw eng::Error(
            "SoundInstanceUtils.SetListenerTransform: a listener id of 0 or more, not " +
            std::to_string(cameraId));
    // The list grows but does not shrink, so ids stay valid: storing id 3 in a list of one makes
    // four entries, with 1 and 2 empty. Passing nullptr empties a slot.
    if (state.listenerTransforms.size() <= size_t(cameraId))
        state.listenerTransforms.resize(size_t(cameraId) + 1);
    state.listenerTransforms[size_t(cameraId)] = listener;
}

float SoundInstanceUtils::InverseLerpUnclamped(float a, float b, float value) {
    // From 10 to 20, a value of 25 gives 1.5 and 5 gives -0.5. The equality test avoids a division
    // by zero.
    return a == b ? 0.0f : (value - a) / (b - a);
}

}  // namespace kc::audio
