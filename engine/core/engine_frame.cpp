// The frame: time, systems, physics steps, starts and the update lists, sequences, the end
// of the frame. The order is described in engine.h.
#include <algorithm>

#include "engine/core/engine_internal.h"

namespace eng {

void Engine::frame(float unscaledDelta) {
    if (!(unscaledDelta >= 0)) unscaledDelta = 0;  // NaN or negative: a frame of no time
    ++time.frameCount;
    time.unscaledDeltaTime = unscaledDelta;
    time.unscaledTime += unscaledDelta;
    float scale = time.timeScale > 0 ? time.timeScale : 0;
    time.deltaTime = std::min(unscaledDelta, time.maximumDeltaTime) * scale;
    time.time += time.deltaTime;

    for (auto* s : systems_) s->beginFrame();
    scenes.processPending();
    flushStarts();

    physicsAccumulator_ += time.deltaTime;
    const double step = time.fixedDeltaTime > 0 ? time.fixedDeltaTime : 0.02;
    // Never more steps than the clamped frame can hold, so a slow frame cannot snowball.
    int maxSteps = int(time.maximumDeltaTime / step) + 1;
    const float frameDelta = time.deltaTime;
    while (physicsAccumulator_ + 1e-9 >= step && maxSteps-- > 0) {
        time.inFixedStep = true;
        time.deltaTime = float(step);  // inside the step, delta time is the step
        flushStarts();
        runList(fixedUpdates_, "fixedUpdate", [](Component* c) { c->fixedUpdate(); });
        for (auto* s : systems_) s->physicsStep(float(step));
        time.fixedTime += step;
        physicsAccumulator_ -= step;
        time.inFixedStep = false;
        time.deltaTime = frameDelta;
    }
    if (maxSteps < 0) physicsAccumulator_ = std::min(physicsAccumulator_, step);
    time.physicsInterpolation = float(std::clamp(physicsAccumulator_ / step, 0.0, 1.0));

    flushStarts();
    runList(updates_, "update", [](Component* c) { c->update(); });
    runSequences(false);
    for (auto* s : systems_) s->afterUpdate();
    flushStarts();
    runList(lateUpdates_, "lateUpdate", [](Component* c) { c->lateUpdate(); });
    for (auto* s : systems_) s->render();
    runSequences(true);
    for (auto* s : systems_) s->endFrame();
    processDestroyQueue();
    cleanupSequences();
    pruneCallbackLists();
    if (prefs.dirty()) prefs.save();
}

// --- callback lists ---------------------------------------------------------------------------

void Engine::CallbackList::merge() {
    if (pending.empty()) return;
    for (auto& p : pending) {
        auto at =
            std::upper_bound(items.begin(), items.end(), p, [](const Listed& a, const Listed& b) {
                return a.order != b.order ? a.order < b.order : a.seq < b.seq;
            });
        items.insert(at, p);
    }
    pending.clear();
}

template <class F>
void Engine::runList(CallbackList& list, const char* name, F&& call) {
    list.merge();
    for (size_t i = 0; i < list.items.size(); ++i) {
        Component* c = list.items[i].c.get();
        if (!c) {
            list.dirty = true;
            continue;
        }
        if (!c->enabled_ || !c->gameObject_->activeInHierarchy()) continue;
        guarded(*c, name, [&] { call(c); });
    }
}

void Engine::pruneCallbackLists() {
    // Entries of destroyed components are dropped once per frame, not on each destruction.
    for (auto* list : {&updates_, &fixedUpdates_, &lateUpdates_}) {
        if (!list->dirty) continue;
        std::erase_if(list->items, [](const Listed& l) { return l.c.isNone(); });
        list->dirty = false;
    }
}

void Engine::flushStarts() {
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (!c) continue;
        c->inStartQueue_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        guarded(*c, "start", [c] { c->start(); });
        if (!Ref<Component>(c)) continue;  // destroyed itself? (slot still live until frame end)
        const TypeInfo& info = c->typeInfo();
        Listed l{info.executionOrder, ++listSeq_, c};
        if (info.hasUpdate) updates_.pending.push_back(l);
        if (info.hasFixedUpdate) fixedUpdates_.pending.push_back(l);
        if (info.hasLateUpdate) lateUpdates_.pending.push_back(l);
    }
    startQueue_.clear();
}

}  // namespace eng
