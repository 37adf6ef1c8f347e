// A pointer handle that a component can keep across frames.
//
// Handles are pooled: when its pointer is released, a handle goes back to the pool and soon
// serves the next pointer, possibly the same finger pressed again. A plain pointer or an
// eng::Ref would go on reading it as live. This reference remembers the handle's generation
// when it was taken (the manager bumps it on every hand-out and every release) and reads as
// none once the handle was released or serves another press.
//
//   InputHandleRef holder{"holder"};       // a member; the name shows in errors
//   void OnPointerDown(InputHandle& h) override { holder = h; }
//   void update() override {
//       if (InputHandle* h = holder.get()) follow(h->position());  // nullptr once released
//   }
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/error.h"
#include "input/input_handle.h"

namespace kc {

class InputHandleRef {
public:
    InputHandleRef() = default;
    /// A none reference whose errors name `fieldName`.
    explicit InputHandleRef(const char* fieldName) : field_(fieldName) {}
    InputHandleRef(InputHandle& h) { reset(&h); }
    InputHandleRef(const InputHandleRef&) = default;
    /// Copies the target only: the field name stays this reference's own.
    InputHandleRef& operator=(const InputHandleRef& o) {
        handle_ = o.handle_;
        generation_ = o.generation_;
        inputId_ = o.inputId_;
        return *this;
    }
    InputHandleRef& operator=(InputHandle& h) {
        reset(&h);
        return *this;
    }
    /// nullptr makes it none.
    InputHandleRef& operator=(InputHandle* h) {
        reset(h);
        return *this;
    }

    /// The handle while it still serves the press it was taken for; else nullptr.
    InputHandle* get() const {
        InputHandle* h = handle_.get();
        return h && h->generation() == generation_ ? h : nullptr;
    }
    /// The handle; throws eng::NullReference naming the field when none.
    InputHandle* operator->() const { return require(); }
    InputHandle& operator*() const { return *require(); }
    explicit operator bool() const { return get() != nullptr; }
    bool isNone() const { return get() == nullptr; }
    bool operator==(const InputHandle* p) const { return get() == p; }
    void reset() { reset(nullptr); }

    /// The pointer id the handle had when taken (finger id, -1 the mouse, -2 none taken);
    /// kept after the reference reads as none, for messages.
    int inputId() const { return inputId_; }
    const char* fieldName() const { return field_; }

    InputHandle* require() const {
        InputHandle* h = get();
        if (!h)
            throw eng::NullReference(std::string("input handle '") +
                                     (field_ ? field_ : "(unnamed)") +
                                     "' is none: its pointer was released or never held");
        return h;
    }

private:
    void reset(InputHandle* h) {
        handle_ = h;
        generation_ = h ? h->generation() : 0;
        inputId_ = h ? h->inputId : -2;
    }

    eng::Ref<InputHandle> handle_;  // none once the handle itself is destroyed
    uint32_t generation_ = 0;
    int inputId_ = -2;
    const char* field_ = nullptr;
};

}  // namespace kc
