// A playing sound that a component can keep across frames.
//
// Sound instances are pooled: when its sound ends, an instance goes back to the pool and the
// next play may take it, so a plain pointer or an eng::Ref kept past the end steers somebody
// else's sound. This reference remembers the instance's generation at the play that returned
// it (bumped at every play and every end) and reads as none once that sound has ended.
//
//   audio::SoundRef hum{"hum"};  // a member; the name shows in errors
//   hum = AudioSystem::PlayFollowing(loop, gameObject(), 0, 1);  // may be refused: none
//   if (SoundInstance* s = hum.get()) s->normalizedVolume = speed;
//   AudioSystem::StopAndDestroy(hum);  // nothing when none
#pragma once

#include <cstdint>
#include <string>

#include "audio/sound_instance.h"
#include "engine/core/error.h"

namespace kc::audio {

class SoundRef {
public:
    SoundRef() = default;
    /// A none reference whose errors name `fieldName`.
    explicit SoundRef(const char* fieldName) : field_(fieldName) {}
    /// The play that `instance` serves now; none for nullptr or an instance that is not alive.
    SoundRef(SoundInstance* instance) { reset(instance); }
    SoundRef(const SoundRef&) = default;
    /// Copies the target only: the field name stays this reference's own.
    SoundRef& operator=(const SoundRef& o) {
        instance_ = o.instance_;
        generation_ = o.generation_;
        return *this;
    }
    SoundRef& operator=(SoundInstance* instance) {
        reset(instance);
        return *this;
    }

    /// The instance while it still plays the sound it was taken for; else nullptr.
    SoundInstance* get() const {
        SoundInstance* s = instance_.get();
        return s && s->generation() == generation_ ? s : nullptr;
    }
    /// The instance; throws eng::NullReference naming the field when none.
    SoundInstance* operator->() const { return require(); }
    SoundInstance& operator*() const { return *require(); }
    explicit operator bool() const { return get() != nullptr; }
    bool isNone() const { return get() == nullptr; }
    bool operator==(const SoundInstance* p) const { return get() == p; }
    bool operator==(const SoundRef& o) const { return get() == o.get(); }
    void reset() { reset(nullptr); }

    const char* fieldName() const { return field_; }

    SoundInstance* require() const {
        SoundInstance* s = get();
        if (!s)
            throw eng::NullReference(std::string("sound '") + (field_ ? field_ : "(unnamed)") +
                                     "' is none: it was refused or has ended");
        return s;
    }

private:
    void reset(SoundInstance* instance) {
        if (instance && !instance->isAlive()) instance = nullptr;
        instance_ = instance;
        generation_ = instance ? instance->generation() : 0;
    }

    eng::Ref<SoundInstance> instance_;  // none once the pooled object itself is destroyed
    uint32_t generation_ = 0;
    const char* field_ = nullptr;
};

}  // namespace kc::audio
