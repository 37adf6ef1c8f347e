/*
 * Keeps lists of the enabled animators and directors and runs them in one pass per frame:
 * evaluation first, then the events that evaluation queued. Each listed item stores a pointer to
 * its system and its index in the list, so it can be removed without a search. While the pass
 * runs, removal only blanks the slot, and the lists are closed up at the end, so callbacks may
 * disable or destroy components freely without shifting the items still to come.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/playable_director.h"

namespace eng {

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
    engine_.addSystem(this);
    // Items that already have a system are skipped, so none is listed twice.
    for (Animator* a : engine_.findObjectsOfType<Animator>())
        if (a->isActiveAndEnabled() && !a->system_) add(*a);
    for (PlayableDirector* d : engine_.findObjectsOfType<PlayableDirector>())
        if (d->isActiveAndEnabled() && !d->system_) add(*d);
}

AnimationSystem::~AnimationSystem() {
    // An engine that went first has already let go of its systems and unloaded its scenes.
    if (Engine::exists() && &Engine::current() == &engine_) engine_.removeSystem(this);
    // Items can outlive the system and call remove() through system_ when disabled or destroyed,
    // so the pointer must be cleared here.
    for (Animator* a : animators_)
        if (a) {
            a->system_ = nullptr;
            a->index_ = -1;
        }
    for (PlayableDirector* d : directors_)
        if (d) {
            d->system_ = nullptr;
            d->index_ = -1;
        }
}

AnimationSystem* AnimationSystem::find() {
    return Engine::exists() ? engine().system<AnimationSystem>() : nullptr;
}

template <class T>
void AnimationSystem::addTo(std::vector<T*>& list, T& item) {
    // Makes a second add harmless.
    if (item.system_ == this) return;
    item.system_ = this;
    item.index_ = int(list.size());
    list.push_back(&item);
}

template <class T>
void AnimationSystem::removeFrom(std::vector<T*>& list, T& item) {
    int i = item.index_;
    item.system_ = nullptr;
    item.index_ = -1;
    // The slot must really hold this item before it is touched.
    if (i < 0 || i >= int(list.size()) || list[i] != &item) return;
    if (running_) {
        list[i] = nullptr;
        holes_ = true;
        return;
    }
    // Order does not matter outside a pass, so the last item fills the gap and takes over its
    // index.
    list[i] = list.back();
    if (list[i]) list[i]->index_ = i;
    list.pop_back();
}

template <class T>
void AnimationSystem::compact(std::vector<T*>& list) {
    std::erase(list, nullptr);
    // Erasing the blanks shifts what follows, so the stored indices are renewed.
    for (size_t i = 0; i < list.size(); ++i) list[i]->index_ = int(i);
}

void AnimationSystem::add(Animator& a) {
    addTo(animators_, a);
}
void AnimationSystem::remove(Animator& a) {
    removeFrom(animators_, a);
}
void AnimationSystem::add(PlayableDirector& d) {
    addTo(directors_, d);
}
void AnimationSystem::remove(PlayableDirector& d) {
    removeFrom(directors_, d);
}

void AnimationSystem::afterUpdate() {
    const Time& t = engine_.time;
    running_ = true;
    // Those that join during the pass (an animated object switched on) start next frame.
    size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i)
        if (Animator* a = animators_[i])
            a->evaluate(a->updateMode == AnimatorUpdateMode::UnscaledTime ? t.unscaledDeltaTime
                                                                          : t.deltaTime);
    size_t m = directors_.size();
    for (size_t i = 0; i < m; ++i)
        if (PlayableDirector* d = directors_[i])
            d->evaluateFrame(d->timeUpdateMode == DirectorUpdateMode::UnscaledGameTime
                                 ? t.unscaledDeltaTime
                                 : t.deltaTime);
    // Events run after all evaluation, so handlers see finished poses. The size is read again on
    // each turn because a handler may enable further items, and indices survive the reallocation
    // that iterators would not.
    for (size_t i = 0; i < animators_.size(); ++i)
        if (Animator* a = animators_[i]) a->dispatchEvents();
    for (size_t i = 0; i < directors_.size(); ++i)
        if (PlayableDirector* d = directors_[i]) d->dispatchEvents();
    running_ = false;
    if (holes_) {
        compact(animators_);
        compact(directors_);
        holes_ = false;
    }
}

}  // namespace eng
