// What the tool sounds read of the kitchen tasks they follow. The peeler's drag and the
// grated carrot implement these, so the sounds need nothing else of the task components.
#pragma once

namespace kc {

/// A tool dragged along a line (the peeler's DragLinear).
class IDragLinearSoundSource {
public:
    virtual ~IDragLinearSoundSource() = default;
    /// Linear velocity along the line, line units per second (either sign).
    virtual float dragLinearVelocity() const = 0;
    /// A pointer is dragging the tool.
    virtual bool dragLinearIsGrabbed() const = 0;
};

/// A carrot rubbed over the grater (GrateCarrot with its CarotteGrab).
class IGrateCarrotSoundSource {
public:
    virtual ~IGrateCarrotSoundSource() = default;
    /// The carrot touches the grater (GrateCarrot's state is Touching).
    virtual bool grateIsTouching() const = 0;
    /// A pointer holds the carrot (CarotteGrab.isGrabbed).
    virtual bool grateIsGrabbed() const = 0;
    /// Velocity along the grater's surface (grater-local x), while touching.
    virtual float grateVelocityAlongSurface() const = 0;
};

/// The first component of `obj` that implements I, or nullptr.
template <class I, class Object>
I* findSoundPartner(Object& obj) {
    for (auto& c : obj.components())
        if (auto* p = dynamic_cast<I*>(c.get())) return p;
    return nullptr;
}

}  // namespace kc
