// Weak references to scene objects and components.
//
// Every GameObject and Component has a slot in one process-wide table; a Ref holds the
// slot index and the slot's generation when the Ref was made. Destroying the target
// bumps the generation, so every Ref to it reads as none from then on; nothing dangles.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/error.h"

namespace eng {

class Object;

/// The table behind every Ref. Single-threaded: the frame thread only.
class ObjectTable {
public:
    struct Slot {
        Object* ptr = nullptr;
        uint32_t generation = 1;
    };
    static uint32_t add(Object* obj);
    static void remove(uint32_t index);
    static Object* get(uint32_t index, uint32_t generation) {
        auto& s = slots();
        if (index >= s.size()) return nullptr;
        const Slot& slot = s[index];
        return slot.generation == generation ? slot.ptr : nullptr;
    }
    static uint32_t generation(uint32_t index) { return slots()[index].generation; }
    static size_t liveCount();

private:
    static std::vector<Slot>& slots();
    static std::vector<uint32_t>& freeList();
};

/// Base of GameObject and Component: owns the slot and the name.
class Object {
public:
    Object() : slot_(ObjectTable::add(this)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { ObjectTable::remove(slot_); }

    uint32_t slotIndex() const { return slot_; }
    uint32_t slotGeneration() const { return ObjectTable::generation(slot_); }
    /// True from Destroy() until the object is gone at the end of the frame.
    bool isDestroying() const { return destroying_; }

protected:
    friend class Engine;
    bool destroying_ = false;

private:
    uint32_t slot_;
};

/// Weak handle to an Object of type T (a GameObject, a Component or an interface that a
/// component implements). Reads as none once the target is destroyed. Copying copies the
/// target only: a Ref that is a described field keeps its field name for error messages.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) {
        reset(o.get());
    }
    Ref(const Ref& o) : index_(o.index_), generation_(o.generation_), field_(o.field_) {}
    Ref& operator=(const Ref& o) {
        index_ = o.index_;
        generation_ = o.generation_;
        return *this;
    }
    Ref& operator=(T* p) {
        reset(p);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        index_ = 0;
        generation_ = 0;
        return *this;
    }

    /// The target, or nullptr when none.
    T* get() const {
        if (generation_ == 0) return nullptr;
        Object* o = ObjectTable::get(index_, generation_);
        if (!o) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(o);
        } else {
            return dynamic_cast<T*>(o);
        }
    }
    /// The target; throws NullReference naming the field when none.
    T* operator->() const { return require(); }
    T& operator*() const { return *require(); }
    explicit operator bool() const { return get() != nullptr; }
    bool isNone() const { return get() == nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    /// Set by field descriptions so a none reference names its field when used.
    void setFieldName(const char* name) { field_ = name; }
    const char* fieldName() const { return field_; }

    T* require() const {
        T* p = get();
        if (!p) {
            throw NullReference(std::string("reference '") + (field_ ? field_ : "(unnamed)") +
                                "' is none");
        }
        return p;
    }

private:
    void reset(T* p) {
        if (!p) {
            index_ = 0;
            generation_ = 0;
            return;
        }
        const Object* o;
        if constexpr (std::is_base_of_v<Object, T>) {
            o = p;
        } else {
            o = dynamic_cast<const Object*>(p);
        }
        if (!o) {
            index_ = 0;
            generation_ = 0;
            return;
        }
        index_ = o->slotIndex();
        generation_ = o->slotGeneration();
    }

    uint32_t index_ = 0;
    uint32_t generation_ = 0;  // 0 = none; live slots start at generation 1
    const char* field_ = nullptr;
};

}  // namespace eng
