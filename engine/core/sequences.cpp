// Timed sequences: started by components, resumed by the frame once their wait is over,
// stopped with their component or its object's deactivation.
#include "engine/core/engine_internal.h"
#include "engine/core/log.h"

namespace eng {

// Called when a coroutine of the sequence suspends on a wait. The state is shared by the root and
// its nested sequences, so the latest wait replaces the one before and leaf is the innermost
// coroutine. waitSeconds(2) begun at time 10 sets until to 12.
void beginWait(WaitState& state, WaitKind kind, double amount, std::function<bool()> pred,
               co::coroutine_handle<> leaf) {
    Engine& e = Engine::current();
    state.kind = kind;
    state.frame = e.time.frameCount;
    double a = amount >= 0 ? amount : 0;  // NaN and negative waits last one frame
    state.until = (kind == WaitKind::UnscaledSeconds ? e.time.unscaledTime : e.time.time) + a;
    state.predicate = std::move(pred);
    state.leaf = leaf;
}

// Runs the body up to its first wait before returning. A refused sequence is destroyed unstarted
// along with seq. The reference to the entry survives sequences started by the body, because the
// list may reallocate but each Running has its own allocation.
SequenceHandle Engine::startSequence(Component& owner, Sequence seq) {
    if (!seq.valid()) return {};
    if (!owner.gameObject().activeInHierarchy()) {
        logWarning("startSequence: " + owner.describeSelf() +
                   " is on an inactive object; the sequence does not run");
        return {};
    }
    auto r = std::make_unique<Running>();
    r->id = ++sequenceIds_;
    r->owner = &owner;
    r->root = seq.release();
    // Must be set before the first resume: waits write through this pointer, and nested sequences
    // take it over from their awaiter.
    r->root.promise().wait = &r->wait;
    r->wait.leaf = r->root;
    Running& ref = *r;
    sequences_.push_back(std::move(r));
    resumeSequence(ref);
    return {ref.id};
}

// The leaf is copied first because the resumed code may begin a new wait and overwrite it. While
// running is set, cleanupSequences and freeSequencesOf leave the frame alone. Completion is read
// from the root, since a finished child may have carried on into its parents.
void Engine::resumeSequence(Running& r) {
    r.running = true;
    auto leaf = r.wait.leaf;
    r.wait.kind = WaitKind::None;
    leaf.resume();
    r.running = false;
    auto& p = r.root.promise();
    if (p.done) {
        r.finished = true;
        if (p.error) {
            try {
                std::rethrow_exception(p.error);
            } catch (const std::exception& e) {
                if (Component* c = r.owner.get())
                    logCallbackError(*c, "a timed sequence", e.what());
                else
                    logError(std::string(e.what()) + " (in a timed sequence)");
            } catch (...) {
                logError("unknown exception in a timed sequence");
            }
        }
    }
}

void Engine::runSequences(bool endOfFrame) {
    // The count is taken once, so sequences started during this pass are first looked at in the
    // next. Indexing stays valid when they make the list reallocate.
    size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        Running& r = *sequences_[i];
        if (r.finished || r.stopped) continue;
        Component* c = r.owner.get();
        if (!c || !c->gameObject().activeInHierarchy()) {
            r.stopped = true;
            continue;
        }
        const WaitState& w = r.wait;
        bool ready = false;
        if (endOfFrame) {
            ready = w.kind == WaitKind::EndOfFrame;
        } else if (w.kind != WaitKind::EndOfFrame && time.frameCount > w.frame) {
            switch (w.kind) {
                case WaitKind::None:
                case WaitKind::Frame:
                    ready = true;
                    break;
                case WaitKind::Seconds:
                    ready = time.time >= w.until;
                    break;
                case WaitKind::UnscaledSeconds:
                    ready = time.unscaledTime >= w.until;
                    break;
                case WaitKind::Until:
                    guarded(*c, "a waitUntil condition",
                            [&] { ready = !w.predicate || w.predicate(); });
                    break;
                case WaitKind::EndOfFrame:
                    break;
            }
        }
        if (ready) resumeSequence(r);
    }
    cleanupSequences();
}

// Stopping only sets a flag; the frames are destroyed here, and a root's frame takes its nested
// sequences with it.
void Engine::cleanupSequences() {
    std::erase_if(sequences_, [](const std::unique_ptr<Running>& r) {
        if (r->running || !(r->finished || r->stopped)) return false;
        if (r->root) r->root.destroy();
        return true;
    });
}

void Engine::destroyAllSequences() {
    for (auto& r : sequences_)
        if (r->root) r->root.destroy();
    sequences_.clear();
}

void Engine::freeSequencesOf(const std::unordered_set<const Component*>& owners) {
    // By index: a frame's destructors may start sequences. The entries go at the next cleanup.
    for (size_t i = 0; i < sequences_.size(); ++i) {
        Running& r = *sequences_[i];
        if (r.running || !r.root) continue;
        Component* c = r.owner.get();
        if (!c || !owners.count(c)) continue;
        r.stopped = true;
        // The handle is emptied before the destroy, so neither the next cleanup nor a destructor
        // that gets back here can destroy the frame twice.
        std::exchange(r.root, {}).destroy();
    }
}

// Only marks the entry, so a sequence may stop itself; it then runs on to its next suspension.
void Engine::stopSequence(SequenceHandle h) {
    for (auto& r : sequences_)
        if (r->id == h.id) r->stopped = true;
}

void Engine::stopSequencesOf(const Component& owner) {
    for (auto& r : sequences_)
        if (r->owner.get() == &owner) r->stopped = true;
}

size_t Engine::runningSequenceCount() const {
    size_t n = 0;
    for (auto& r : sequences_)
        if (!r->finished && !r->stopped) ++n;
    return n;
}

}  // namespace eng
