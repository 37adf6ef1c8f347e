// A toy of the test scene: it grows a little when pressed, follows the pointer while
// dragged and settles back when let go.
#include "app/app_types.h"
#include "engine/core/engine.h"
#include "input/pointer_events.h"
#include "input/touch_input_manager.h"

namespace app {

class TestDragToy : public eng::Component,
                    public kc::ICustomPointerGrabEvent,
                    public kc::ICustomPointerDownEvent {
    KC_COMPONENT(TestDragToy)
public:
    float pressedScale = 1.15f;
    static void describe(eng::Fields<TestDragToy>& f) { KC_FIELDS(f, pressedScale); }

    // Taken once, before any press, as the size that every press starts from and every release
    // returns to.
    void awake() override { restScale_ = transform().localScale(); }
    void OnPointerDown(kc::InputHandle&) override {
        // Scales the stored rest size, not the current one, so a second press still gives 1.15
        // times and not 1.15 * 1.15 = 1.3225.
        transform().setLocalScale(restScale_ * pressedScale);
        eng::engine().trace("toy.pressed", {{"object", name()}});
    }
    void OnStartGrab(kc::InputHandle& h) override {
        // Keeps the toy from jumping to the pointer: grabbed at x 90 with the toy at 100, the
        // offset is 10, and a pointer at 200 puts it at 210.
        offset_ = transform().position() - h.position();
    }
    void OnUpdateGrab(kc::InputHandle& h) override {
        eng::Vec3 p = h.position() + offset_;
        // Only x and y follow the pointer; z stays as it is, so dragging never changes the toy's
        // depth.
        transform().setPosition({p.x, p.y, transform().position().z});
    }
    void OnEndGrab(kc::InputHandle&) override {
        transform().setLocalScale(restScale_);
        eng::Vec3 p = transform().position();
        eng::engine().trace("toy.released", {{"object", name()}, {"at", {p.x, p.y}}});
    }
    bool grabEnabled() const override { return true; }

private:
    eng::Vec3 restScale_{1, 1, 1};
    eng::Vec3 offset_;
};

void registerTestDragToy(eng::TypeRegistry& registry) {
    eng::registerComponents<TestDragToy>(registry);
}

}  // namespace app
