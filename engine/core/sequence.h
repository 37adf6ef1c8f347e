// Timed sequences: C++20 coroutines owned by a component and resumed by the frame.
//
//   eng::Sequence Door::openLater() {
//       co_await eng::waitSeconds(2);          // game time: frozen at time scale 0
//       co_await eng::waitUnscaledSeconds(1);  // real time
//       co_await eng::nextFrame();
//       auto open = eng::waitUntil([this] { return handle.isOpen(); });
//       co_await open;                         // named first: g++ 12 destroys a
//                                              // lambda made inside co_await twice
//       co_await eng::endOfFrame();            // after drawing, before destruction
//       co_await otherSequence();              // runs nested, resumes us when done
//   }
//   startSequence(openLater());
//
// Waits are checked once per frame, after the updates; a wait of 0 s lasts one frame.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace eng::co
#else
#include <experimental/coroutine>
namespace eng::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace eng::co
#endif

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

enum class WaitKind { None, Frame, Seconds, UnscaledSeconds, Until, EndOfFrame };

/// What the innermost running coroutine of a sequence waits for.
struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;    // game or unscaled time to reach
    uint64_t frame = 0;  // frame in which the wait began
    std::function<bool()> predicate;
    co::coroutine_handle<> leaf;  // the coroutine to resume
};

/// Out of line on purpose: a resume that ends an await_suspend would also become a tail call.
[[gnu::noinline]] inline void resumeOutOfLine(co::coroutine_handle<> h) {
    h.resume();
}

class Sequence {
public:
    struct promise_type {
        WaitState* wait = nullptr;  // shared by the root and its nested sequences
        co::coroutine_handle<> continuation;
        std::exception_ptr error;
        bool done = false;
        bool startingInline = false;  // the awaiter is still inside Sequence::await_suspend

        Sequence get_return_object() {
            return Sequence(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        // No symmetric transfer (returning a handle): clang 14 makes it a tail call, which
        // WebAssembly without the tail-call feature cannot express. A parent still starting
        // us goes on by itself; else we resume it here. Nothing touches this frame after
        // that resume, since the parent may destroy it.
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(co::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                p.done = true;
                if (p.continuation && !p.startingInline) resumeOutOfLine(p.continuation);
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    ~Sequence() {
        if (h_) h_.destroy();
    }

    Handle handle() const { return h_; }
    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return bool(h_); }

    // Awaiting a sequence runs it nested: it starts at once and resumes the awaiter when
    // it finishes. An exception inside it propagates to the awaiter.
    // A child that finishes at once lets the parent go on without suspending, so a loop of
    // such children does not deepen the stack.
    bool await_ready() const noexcept { return !h_; }
    template <class P>
    bool await_suspend(co::coroutine_handle<P> parent) noexcept {
        auto& p = h_.promise();
        p.wait = parent.promise().wait;
        p.continuation = parent;
        p.startingInline = true;
        h_.resume();
        p.startingInline = false;
        return !p.done;
    }
    void await_resume() {
        if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
    }

private:
    Handle h_;
};

/// Identifies a running sequence for Component::stopSequence. 0 is none.
struct SequenceHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

struct WaitAwaiter {
    WaitKind kind;
    double amount = 0;
    std::function<bool()> predicate;

    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(co::coroutine_handle<P> h);
    void await_resume() const noexcept {}
};

/// Seconds of game time (scaled).
inline WaitAwaiter waitSeconds(double s) {
    return {WaitKind::Seconds, s, {}};
}
/// Seconds of real time, going on while the game is paused.
inline WaitAwaiter waitUnscaledSeconds(double s) {
    return {WaitKind::UnscaledSeconds, s, {}};
}
/// Until the next frame's sequence pass.
inline WaitAwaiter nextFrame() {
    return {WaitKind::Frame, 0, {}};
}
/// Until the end of this frame, after drawing.
inline WaitAwaiter endOfFrame() {
    return {WaitKind::EndOfFrame, 0, {}};
}
/// Until `pred` is true, tested once per frame (not at once).
inline WaitAwaiter waitUntil(std::function<bool()> pred) {
    return {WaitKind::Until, 0, std::move(pred)};
}

/// Fills the wait of the sequence being resumed; defined by the scheduler.
void beginWait(WaitState& state, WaitKind kind, double amount, std::function<bool()> pred,
               co::coroutine_handle<> leaf);

template <class P>
void WaitAwaiter::await_suspend(co::coroutine_handle<P> h) {
    beginWait(*h.promise().wait, kind, amount, std::move(predicate), h);
}

}  // namespace eng
