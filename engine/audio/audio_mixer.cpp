/*
 * Game-side half of the mixer: it keeps the authoritative settings of sources, groups, snapshots
 * and the listener, and turns changes into commands for the renderer. Setters write a slot and
 * mark it dirty, while plays, stops, seeks and group changes are queued as events. submit() joins
 * both into one numbered batch and posts it. The way back is narrow: a status and a position per
 * source, matched to requests by a serial number, and the number of the last applied batch, which
 * tells when replaced clips can be let go.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip_asset.h"
#include "engine/audio/audio_renderer.h"
#include "engine/core/error.h"
#include "engine/core/log.h"

namespace eng {

using audio_internal::Command;
using audio_internal::CommandType;
using audio_internal::SourceChunk;

namespace {
// The getters return references, so stale handles and unknown groups need objects that outlive the
// call.
const AudioSourceSettings kDefaultSettings{};
const std::string kNoName;
}  // namespace

AudioMixer::AudioMixer() : renderer_(std::make_unique<audio_internal::AudioRenderer>()) {
    // Master is pushed directly because addGroup would demand an existing parent; it takes index 0
    // and has no parent.
    groups_.push_back({"master", -1, 1});
    // The order of the names matters: they get indices 1, 2 and 3, which kEffectsGroup,
    // kVoicesGroup and kMusicGroup hard-code.
    for (const char* name : {"effects", "voices", "music"}) addGroup(name, kMasterGroup);
}

// Defined here because the header only forward-declares AudioRenderer, and unique_ptr needs the
// complete type to delete it.
AudioMixer::~AudioMixer() = default;

// --- Warnings ----------------------------------------------------------------------------------

void AudioMixer::warnOnce(const char* operation, const std::string& text) {
    // The key is the operation alone, so a second warning under the same name is dropped even if
    // its text differs. Callers that want separate warnings pass separate names, as setPitch does
    // for negative values.
    if (std::find(warnedOps_.begin(), warnedOps_.end(), operation) != warnedOps_.end()) return;
    warnedOps_.push_back(operation);
    logWarning(std::string(operation) + ": " + text + " (reported once)");
}

bool AudioMixer::finite(double v, const char* operation) {
    if (std::isfinite(v)) return true;
    warnOnce(operation, "ignored a value that is not a finite number");
    return false;
}

void AudioMixer::checkGroup(GroupId g, const char* operation) const {
    if (g.index < 0 || g.index >= int(groups_.size()))
        throw Error(std::string(operation) + ": no mixer group " + std::to_string(g.index));
}

// --- Clips -------------------------------------------------------------------------------------

ClipRef AudioMixer::loadClip(const std::string& path) {
    auto it = clipCache_.find(path);
    // The cache holds weak pointers, so it never keeps a clip alive by itself. An entry whose clip
    // has died fails the lock and is loaded again and overwritten below.
    if (it != clipCache_.end())
        if (ClipRef c = it->second.lock()) return c;
    ClipRef clip;
    try {
        clip = loadContentClip(path, path);
    } catch (const DataError& e) {
        logError(e.what());
        // The empty clip is cached like a good one: while somebody holds it, further loads of the
        // path neither retry nor log again. Exceptions other than DataError pass through to the
        // caller.
        clip = AudioClip::makeEmpty(path);
    }
    clipCache_[path] = clip;
    return clip;
}

// --- Sources -----------------------------------------------------------------------------------

AudioMixer::Slot* AudioMixer::slot(SourceId id) {
    // A handle resolves only while its slot is live and the generations match, so a handle kept
    // from a destroyed source cannot reach the source that reuses its slot.
    if (id.index >= slots_.size()) return nullptr;
    Slot& s = slots_[id.index];
    return s.live && s.generation == id.generation ? &s : nullptr;
}

const AudioMixer::Slot* AudioMixer::slot(SourceId id) const {
    return const_cast<AudioMixer*>(this)->slot(id);
}

const audio_internal::SourceFeedback& AudioMixer::feedback(uint32_t index) const {
    return chunks_[index / SourceChunk::kSize]->feedback[index % SourceChunk::kSize];
}

// The flag keeps a slot in the list at most once per batch, however many setters run; submit()
// clears it and reads the settings as they are by then.
void AudioMixer::markDirty(uint32_t index) {
    Slot& s = slots_[index];
    if (!s.dirty) {
        s.dirty = true;
        dirtySlots_.push_back(index);
    }
}

// Keeps a replaced clip alive while the renderer may still read it through its raw pointer. The
// tag is the batch about to be built, which also carries the settings that drop the pointer. Tags
// never decrease, so submit() can free from the front and stop at the first one not yet applied.
void AudioMixer::retire(ClipRef clip) {
    if (clip) retired_.emplace_back(nextBatch_, std::move(clip));
}

SourceId AudioMixer::createSource() {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        // The slots fill the chunks exactly, so a new index needs a new chunk first.
        if (slots_.size() == chunks_.size() * SourceChunk::kSize) {
            if (chunks_.size() == size_t(audio_internal::kMaxChunks))
                throw Error("AudioMixer::createSource: more than " +
                            std::to_string(audio_internal::kMaxChunks * SourceChunk::kSize) +
                            " live sources");
            chunks_.push_back(std::make_unique<SourceChunk>());
            Command c;
            c.type = CommandType::AdoptChunk;
            // The renderer keeps this raw pointer. Chunks are held by unique_ptr, so their
            // addresses stay put when the vector grows.
            c.chunk = chunks_.back().get();
            structural_.push_back(c);
        }
        index = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    // The serial is deliberately not reset on reuse: it runs on across owners, so feedback for the
    // previous source does not pass for an answer to the new one's first play.
    Slot& s = slots_[index];
    s.live = true;
    s.requested = false;
    s.startAt = s.lastSetTime = 0;
    s.settings = AudioSourceSettings{};
    // A reused voice still has its old parameters in the renderer, so the defaults must be sent
    // even if no setter follows.
    markDirty(index);
    ++liveSources_;
    return {index, s.generation};
}

void AudioMixer::destroySource(SourceId id) {
    Slot* s = slot(id);
    if (!s) return;
    sendStop(id.index, *s);
    retire(std::move(s->settings.clip));
    s->settings = AudioSourceSettings{};
    markDirty(id.index);  // the renderer forgets the clip pointer in this batch
    s->live = false;
    // Makes all copies of the handle stale. Zero is skipped when the counter wraps, so no slot
    // ever has generation 0.
    if (++s->generation == 0) s->generation = 1;
    freeSlots_.push_back(id.index);
    --liveSources_;
}

bool AudioMixer::isValid(SourceId id) const {
    return slot(id) != nullptr;
}

const AudioSourceSettings& AudioMixer::settings(SourceId id) const {
    const Slot* s = slot(id);
    return s ? s->settings : kDefaultSettings;
}

// A value that a setter rejects leaves just that field (or pair of distances) as it was; the
// others still apply.
void AudioMixer::setSettings(SourceId id, const AudioSourceSettings& n) {
    if (!slot(id)) return;
    setClip(id, n.clip);
    setVolume(id, n.volume);
    setPitch(id, n.pitch);
    setLoop(id, n.loop);
    setSpatialBlend(id, n.spatialBlend);
    setDistances(id, n.minDistance, n.maxDistance);
    setPosition(id, n.position);
    setGroup(id, n.group);
    setPriority(id, n.priority);
}

void AudioMixer::setClip(SourceId id, ClipRef clip) {
    Slot* s = slot(id);
    // Setting the same clip again must not interrupt playback, which also lets setSettings run on
    // a playing source.
    if (!s || s->settings.clip == clip) return;
    // The renderer goes idle by itself when the clip pointer changes, but the stop is what clears
    // the request and makes isPlaying false at once.
    if (s->requested) sendStop(id.index, *s);
    s->startAt = 0;
    retire(std::move(s->settings.clip));
    s->settings.clip = std::move(clip);
    markDirty(id.index);
}

void AudioMixer::setVolume(SourceId id, float volume) {
    Slot* s = slot(id);
    if (!s || !finite(volume, "AudioMixer::setVolume")) return;
    s->settings.volume = std::max(0.0f, volume);
    markDirty(id.index);
}

void AudioMixer::setPitch(SourceId id, float pitch) {
    Slot* s = slot(id);
    if (!s || !finite(pitch, "AudioMixer::setPitch")) return;
    if (pitch < 0) warnOnce("AudioMixer::setPitch (negative)", "a negative pitch counts as 0");
    // Pitch 0 is allowed: the renderer fades the source to silence and its position stands still.
    s->settings.pitch = std::clamp(pitch, 0.0f, kMaxPitch);
    markDirty(id.index);
}

void AudioMixer::setLoop(SourceId id, bool loop) {
    Slot* s = slot(id);
    if (!s) return;
    s->settings.loop = loop;
    markDirty(id.index);
}

void AudioMixer::setSpatialBlend(SourceId id, float blend) {
    Slot* s = slot(id);
    if (!s || !finite(blend, "AudioMixer::setSpatialBlend")) return;
    s->settings.spatialBlend = std::clamp(blend, 0.0f, 1.0f);
    markDirty(id.index);
}

void AudioMixer::setDistances(SourceId id, float minDistance, float maxDistance) {
    Slot* s = slot(id);
    // Both distances are checked before either is stored, so a bad one leaves the pair unchanged.
    // A maximum at or below the minimum is accepted; the roll-off then cuts from full level to
    // silence just past the minimum.
    if (!s || !finite(minDistance, "AudioMixer::setDistances") ||
        !finite(maxDistance, "AudioMixer::setDistances"))
        return;
    s->settings.minDistance = std::max(0.0f, minDistance);
    s->settings.maxDistance = std::max(0.0f, maxDistance);
    markDirty(id.index);
}

void AudioMixer::setPosition(SourceId id, Vec3 p) {
    Slot* s = slot(id);
    // One check covers all three components: an infinity or NaN in any of them makes the sum
    // non-finite, since opposite infinities add up to NaN.
    if (!s || !finite(p.x + p.y + p.z, "AudioMixer::setPosition")) return;
    s->settings.position = p;
    markDirty(id.index);
}

void AudioMixer::setGroup(SourceId id, GroupId group) {
    Slot* s = slot(id);
    if (!s) return;
    checkGroup(group, "AudioMixer::setGroup");
    s->settings.group = group;
    markDirty(id.index);
}

void AudioMixer::setPriority(SourceId id, int priority) {
    Slot* s = slot(id);
    if (!s) return;
    // Lower numbers win: when the voice limit is exceeded, the renderer keeps the smallest
    // priorities, and among equals the source started first.
    s->settings.priority = std::clamp(priority, 0, 256);
    markDirty(id.index);
}

void AudioMixer::play(SourceId id, double delay) {
    Slot* s = slot(id);
    if (!s) return;
    if (std::isnan(delay)) {
        warnOnce("AudioMixer::play", "a start delay that is not a number counts as 0");
        delay = 0;
    } else if (delay > kMaxDelaySeconds) {
        warnOnce("AudioMixer::play (delay)", "a start delay above an hour is cut to an hour");
        delay = kMaxDelaySeconds;
    }
    Command c;
    c.type = CommandType::Play;
    c.slot = id.index;
    // The renderer echoes this number in its feedback, which is how isPlaying and time tell an
    // answer to this request from an older one.
    c.serial = ++s->serial;
    c.a = std::max(0.0, delay);
    c.b = s->startAt;
    push(c);
    s->requested = true;
    // Reported by time() until the renderer has seen the play. The start position is used up here,
    // so the next play begins at 0 unless setTime is called while stopped.
    s->lastSetTime = s->startAt;
    s->startAt = 0;
}

// Takes effect on the game side at once, though the renderer hears of it with the next batch. It
// also discards a start position set while stopped.
void AudioMixer::sendStop(uint32_t index, Slot& s) {
    Command c;
    c.type = CommandType::Stop;
    c.slot = index;
    c.serial = ++s.serial;
    push(c);
    s.requested = false;
    s.startAt = 0;
}

void AudioMixer::stop(SourceId id) {
    if (Slot* s = slot(id)) sendStop(id.index, *s);
}

bool AudioMixer::isPlaying(SourceId id) const {
    const Slot* s = slot(id);
    if (!s || !s->requested) return false;
    // The upper 32 bits are the serial the renderer last saw, bit 0 whether the voice is active.
    // After a play with serial 7, a status of 6 still counts as playing, 7 with the bit set is
    // playing, and 7 with it clear means the clip has ended.
    uint64_t st = feedback(id.index).status.load(std::memory_order_acquire);
    // Once the renderer has seen the latest request, it knows whether the clip ran out.
    return !(uint32_t(st >> 32) == s->serial && (st & 1) == 0);
}

double AudioMixer::time(SourceId id) const {
    const Slot* s = slot(id);
    if (!s) return 0;
    if (!isPlaying(id)) return s->startAt;
    const auto& fb = feedback(id.index);
    uint64_t st = fb.status.load(std::memory_order_acquire);
    // Until the latest play or seek is answered, the published position belongs to an earlier
    // request, so the position that was asked for is returned instead.
    if (uint32_t(st >> 32) != s->serial) return s->lastSetTime;
    // Relaxed is enough: the renderer stores the position before its release store of the status,
    // which the acquire load above pairs with.
    return fb.position.load(std::memory_order_relaxed);
}

void AudioMixer::setTime(SourceId id, double seconds) {
    Slot* s = slot(id);
    if (!s || !finite(seconds, "AudioMixer::setTime")) return;
    seconds = std::max(0.0, seconds);
    if (const AudioClip* clip = s->settings.clip.get()) {
        double len = clip->lengthSeconds();
        // In a clip of 2 seconds, 5 becomes 1 when looping and 2 when not. An empty clip gives 0,
        // which also keeps fmod from dividing by zero.
        seconds = len <= 0           ? 0
                  : s->settings.loop ? std::fmod(seconds, len)
                                     : std::min(seconds, len);
    }
    // No command is needed while stopped, since the next play carries the start position with it.
    if (!isPlaying(id)) {
        s->startAt = seconds;
        return;
    }
    Command c;
    c.type = CommandType::Seek;
    c.slot = id.index;
    c.serial = ++s->serial;
    c.a = seconds;
    push(c);
    s->lastSetTime = seconds;
}

// --- Listener ----------------------------------------------------------------------------------

void AudioMixer::setListener(Vec3 position, Quat rotation) {
    if (!finite(position.x + position.y + position.z, "AudioMixer::setListener") ||
        !finite(rotation.x + rotation.y + rotation.z + rotation.w, "AudioMixer::setListener"))
        return;
    listenerPos_ = position;
    // Normalized here because the renderer rotates source directions by the inverse to find the
    // pan.
    listenerRot_ = rotation.normalized();
    listenerDirty_ = true;
}

// --- Groups and snapshots ----------------------------------------------------------------------

GroupId AudioMixer::addGroup(const std::string& name, GroupId parent) {
    // All checks come before the push, so a refused group leaves nothing behind. Indices are
    // handed out in order and groups are never removed, so an id stays good for the mixer's
    // lifetime.
    if (findGroup(name).index >= 0)
        throw Error("AudioMixer::addGroup: group \"" + name + "\" exists");
    checkGroup(parent, "AudioMixer::addGroup");
    if (int(groups_.size()) >= kMaxGroups)
        throw Error("AudioMixer::addGroup: more than " + std::to_string(kMaxGroups) + " groups");
    GroupId id{int(groups_.size())};
    groups_.push_back({name, parent.index, 1});
    Command c;
    c.type = CommandType::SetGroupParent;
    c.slot = uint32_t(id.index);
    c.value = parent.index;
    push(c);
    return id;
}

void AudioMixer::setGroupParent(GroupId group, GroupId parent) {
    checkGroup(group, "AudioMixer::setGroupParent");
    if (group.index == kMasterGroup.index)
        throw Error("AudioMixer::setGroupParent: master has no parent");
    if (parent.index != -1) {
        checkGroup(parent, "AudioMixer::setGroupParent");
        // Walks from the new parent up to its root and refuses if it meets the group itself. With
        // voices (2) under effects (1), moving effects under voices walks 2, then 1, and throws.
        // The walk ends because every earlier change passed this same test, so no cycle exists.
        for (int p = parent.index; p >= 0; p = groups_[p].parent)
            if (p == group.index)
                throw Error("AudioMixer::setGroupParent: \"" + groups_[parent.index].name +
                            "\" is \"" + groups_[group.index].name + "\" or below it");
    }
    groups_[group.index].parent = parent.index;
    Command c;
    c.type = CommandType::SetGroupParent;
    c.slot = uint32_t(group.index);
    c.value = parent.index;
    push(c);
}

GroupId AudioMixer::groupParent(GroupId group) const {
    return group.index >= 0 && group.index < int(groups_.size())
               ? GroupId{groups_[group.index].parent}
               : GroupId{-1};
}

GroupId AudioMixer::findGroup(std::string_view name) const {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name) return {int(i)};
    return {-1};
}

const std::string& AudioMixer::groupName(GroupId group) const {
    return group.index >= 0 && group.index < int(groups_.size()) ? groups_[group.index].name
                                                                 : kNoName;
}

void AudioMixer::setGroupVolume(GroupId group, float volume) {
    checkGroup(group, "AudioMixer::setGroupVolume");
    if (!finite(volume, "AudioMixer::setGroupVolume")) return;
    groups_[group.index].volume = std::max(0.0f, volume);
    // The mix no longer matches the snapshot; without this, a later transitionTo the same snapshot
    // would return early and leave the volume as set here.
    currentSnapshot_ = {};
    Command c;
    c.type = CommandType::SetGroupVolume;
    c.slot = uint32_t(group.index);
    c.a = groups_[group.index].volume;
    push(c);
}

float AudioMixer::groupVolume(GroupId group) const {
    return group.index >= 0 && group.index < int(groups_.size()) ? groups_[group.index].volume : 0;
}

SnapshotId AudioMixer::addSnapshot(const std::string& name,
                                   std::vector<std::pair<GroupId, float>> volumes) {
    // Runs before the snapshot list is touched, so an unknown group throws without harming an
    // existing snapshot of that name. Negative volumes become 0 and non-finite ones become 1,
    // without a warning.
    for (auto& [g, v] : volumes) {
        checkGroup(g, "AudioMixer::addSnapshot");
        v = std::isfinite(v) ? std::max(0.0f, v) : 1.0f;
    }
    SnapshotId id = findSnapshot(name);
    if (!id) {
        id.index = int(snapshots_.size());
        snapshots_.push_back({name, {}});
    }
    snapshots_[id.index].volumes = std::move(volumes);
    // Forgets the target when its volumes are replaced, so the next transitionTo moves to the new
    // values. A transition already running keeps its old targets until then.
    if (currentSnapshot_ == id) currentSnapshot_ = {};
    return id;
}

SnapshotId AudioMixer::findSnapshot(std::string_view name) const {
    for (size_t i = 0; i < snapshots_.size(); ++i)
        if (snapshots_[i].name == name) return {int(i)};
    return {};
}

void AudioMixer::transitionTo(SnapshotId snapshot, double seconds) {
    if (snapshot.index < 0 || snapshot.index >= int(snapshots_.size()))
        throw Error("AudioMixer::transitionTo: no snapshot " + std::to_string(snapshot.index));
    // Restarting on every repeated request would only ever cover part of the way.
    if (snapshot == currentSnapshot_) return;
    // Transitions are as long as delays may be at most; NaN is at once.
    seconds = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, kMaxDelaySeconds);
    currentSnapshot_ = snapshot;
    // Each fade starts from wherever the renderer's gain is at that moment, so interrupting one
    // transition with another does not jump. Groups the snapshot leaves out get no command and
    // finish any fade they are in.
    for (const auto& [g, v] : snapshots_[snapshot.index].volumes) {
        // Holds the target right away, not the value in between; the game side does not follow the
        // fade.
        groups_[g.index].volume = v;
        Command c;
        c.type = CommandType::TransitionGroup;
        c.slot = uint32_t(g.index);
        c.a = v;
        c.b = seconds;
        push(c);
    }
}

// --- Whole output ------------------------------------------------------------------------------

void AudioMixer::setPaused(bool paused) {
    // A repeated request queues nothing, so callers may pass the state every frame.
    if (paused == paused_) return;
    paused_ = paused;
    Command c;
    c.type = CommandType::SetPaused;
    c.value = paused ? 1 : 0;
    push(c);
}

void AudioMixer::setVoiceLimit(int voices) {
    Command c;
    c.type = CommandType::SetVoiceLimit;
    // A negative count becomes 0 and so lifts the limit; it does not silence everything.
    c.value = std::max(0, voices);
    push(c);
}

void AudioMixer::setLimiter(bool on) {
    Command c;
    c.type = CommandType::SetLimiter;
    c.value = on ? 1 : 0;
    push(c);
}

// --- Frame hand-off ----------------------------------------------------------------------------

void AudioMixer::submit() {
    // Frees clips that the renderer no longer reads.
    uint64_t applied = renderer_->appliedBatch();
    while (!retired_.empty() && retired_.front().first <= applied) retired_.pop_front();

    // A skipped frame uses up no batch number. It cannot strand a retired clip either: setClip and
    // destroySource mark the slot dirty whenever they retire one, so the batch it waits for does
    // get posted.
    if (structural_.empty() && dirtySlots_.empty() && events_.empty() && !listenerDirty_) return;
    // Order: new chunks, then the frame's final settings, then plays and stops in call order.
    batch_.insert(batch_.end(), structural_.begin(), structural_.end());
    for (uint32_t index : dirtySlots_) {
        Slot& s = slots_[index];
        // Cleared here together with the list below; a flag left set would make markDirty ignore
        // the slot from then on.
        s.dirty = false;
        const AudioSourceSettings& st = s.settings;
        Command c;
        c.type = CommandType::SetParams;
        c.slot = index;
        // The clip goes over as a raw pointer without ownership; the slot's settings, and later
        // retired_, keep it alive.
        c.params = {st.clip.get(),  st.volume,      st.pitch,    st.loop,        st.spatialBlend,
                    st.minDistance, st.maxDistance, st.position, st.group.index, st.priority};
        batch_.push_back(c);
    }
    if (listenerDirty_) {
        Command c;
        c.type = CommandType::SetListener;
        c.params.position = listenerPos_;
        c.rotation = listenerRot_;
        batch_.push_back(c);
        listenerDirty_ = false;
    }
    // Events come after the settings, so a play finds the clip set in the same frame, and also
    // settings changed after the play call. For play followed by setClip, the new clip arrives
    // first, then the play, then the stop, which idles the voice before it sounds.
    batch_.insert(batch_.end(), events_.begin(), events_.end());
    structural_.clear();
    dirtySlots_.clear();
    events_.clear();
    // The number goes up with the post, so clips retired from now on wait for the next batch.
    renderer_->inbox().post(batch_, nextBatch_++);
}

// Runs on the output's thread and touches nothing but the renderer; reading slots or groups here
// would race with the game thread.
void AudioMixer::render(float* out, int frames) {
    renderer_->render(out, frames);
}

}  // namespace eng
