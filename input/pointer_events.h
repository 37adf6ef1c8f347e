// The contracts through which components receive pointer and grab events. Every method gets
// the live InputHandle of the pointer: where it is, how fast it moves, where and when it went
// down; a receiver may call CancelClick() or Release() on it.
#pragma once

namespace kc {

class InputHandle;

class ICustomPointerDownEvent {
public:
    virtual ~ICustomPointerDownEvent() = default;
    virtual void OnPointerDown(InputHandle& handle) = 0;
};
class ICustomPointerUpEvent {
public:
    virtual ~ICustomPointerUpEvent() = default;
    virtual void OnPointerUp(InputHandle& handle) = 0;
};
class ICustomPointerClickEvent {
public:
    virtual ~ICustomPointerClickEvent() = default;
    virtual void OnPointerClicked(InputHandle& handle) = 0;
};
class ICustomPointerPressEvent {
public:
    virtual ~ICustomPointerPressEvent() = default;
    virtual void OnPointerPressed(InputHandle& handle) = 0;
};
class ICustomPointerOverEvent {
public:
    virtual ~ICustomPointerOverEvent() = default;
    virtual void OnPointerOver(InputHandle& handle) = 0;
};
class ICustomPointerOutEvent {
public:
    virtual ~ICustomPointerOutEvent() = default;
    virtual void OnPointerOut(InputHandle& handle) = 0;
};
class ICustomPointerGrabEvent {
public:
    virtual ~ICustomPointerGrabEvent() = default;
    virtual void OnStartGrab(InputHandle& handle) = 0;
    virtual void OnUpdateGrab(InputHandle& handle) = 0;
    virtual void OnEndGrab(InputHandle& handle) = 0;
    /// The component may be grabbed now.
    virtual bool grabEnabled() const = 0;
};
class ICustomPointerGrabEventSettings {
public:
    virtual ~ICustomPointerGrabEventSettings() = default;
    /// A pointer already pressed may start grabbing this when it slides onto it.
    virtual bool grabOnPressed() const = 0;
};
/// Marks an interface element as a pointer target.
class IClickable {
public:
    virtual ~IClickable() = default;
    virtual bool clickableEnabled() const = 0;
};

}  // namespace kc
