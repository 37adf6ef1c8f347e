// A scene with a camera, the input manager and boxes that log the pointer events they get,
// driven frame by frame with scripted touches and the mouse, on the runtime. Its art stays on:
// the render system lays the interface out.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "input/pointer_events.h"
#include "input/touch_input_manager.h"

namespace test {

std::vector<std::string>& pointerLog();

/// Logs "Object.Event#id" for every pointer event.
class PointerLog : public eng::Component,
                   public kc::ICustomPointerDownEvent,
                   public kc::ICustomPointerUpEvent,
                   public kc::ICustomPointerClickEvent,
                   public kc::ICustomPointerPressEvent,
                   public kc::ICustomPointerOverEvent,
                   public kc::ICustomPointerOutEvent,
                   public kc::ICustomPointerGrabEvent,
                   public kc::ICustomPointerGrabEventSettings {
    KC_COMPONENT(PointerLog)
public:
    bool grabbable = false;
    bool pressOn = false;  // answer for grabOnPressed
    bool logPressed = true;
    static void describe(eng::Fields<PointerLog>& f) {
        f.field("grabbable", &PointerLog::grabbable).field("grabOnPressed", &PointerLog::pressOn);
    }
    void log(const char* ev, kc::InputHandle& h) {
        pointerLog().push_back(name() + "." + ev + "#" + std::to_string(h.inputId));
    }
    void OnPointerDown(kc::InputHandle& h) override { log("down", h); }
    void OnPointerUp(kc::InputHandle& h) override { log("up", h); }
    void OnPointerClicked(kc::InputHandle& h) override { log("click", h); }
    void OnPointerPressed(kc::InputHandle& h) override {
        if (logPressed) log("pressed", h);
    }
    void OnPointerOver(kc::InputHandle& h) override { log("over", h); }
    void OnPointerOut(kc::InputHandle& h) override { log("out", h); }
    void OnStartGrab(kc::InputHandle& h) override { log("startGrab", h); }
    void OnUpdateGrab(kc::InputHandle& h) override { log("updateGrab", h); }
    void OnEndGrab(kc::InputHandle& h) override { log("endGrab", h); }
    bool grabEnabled() const override { return grabbable; }
    bool grabOnPressed() const override { return pressOn; }
};

/// Fails in its down event when armed.
class ThrowOnDown : public eng::Component, public kc::ICustomPointerDownEvent {
    KC_COMPONENT(ThrowOnDown)
public:
    bool armed = false;
    void OnPointerDown(kc::InputHandle&) override {
        if (armed) throw std::runtime_error("receiver failed");
    }
};

/// Pixel positions of the scene's objects (72 pixels per unit, origin at the centre).
inline eng::Vec2 px(float x, float y) {
    return {640 + x * 72, 360 + y * 72};
}
inline const eng::Vec2 kA = px(-3, 0), kG = px(3, 0), kC = px(0, 3), kEmpty = px(0, -3),
                       kRedirected = px(-3, -3.5f), kDeadEnd = px(3, -3.5f);
inline const eng::Vec2 kUIButton{470, 410}, kUIPicture{880, 410};  // over corners of A and G

/// The input library's types and these tests' receivers.
struct InputTestModule : eng::RuntimeModule {
    void registerTypes(eng::TypeRegistry& registry) override;
};

class InputTest : public ::testing::Test {
protected:
    std::unique_ptr<eng::Runtime> runtime;
    eng::Engine& engine;

    InputTest() : runtime(makeRuntime()), engine(runtime->engine()) {
        EXPECT_TRUE(runtime->start()) << runtime->error();
        engine.scenes.setActiveScene(engine.scenes.loadSceneNow("pointers.json"));
        frame();  // the manager wakes, starts and makes its pool
        pointerLog().clear();
    }
    static std::unique_ptr<eng::Runtime> makeRuntime() {
        eng::RuntimeOptions o;
        o.contentRoots = {KC_TEST_DATA};
        o.scenes = {"main.json", "pointers.json"};
        o.persistPreferences = false;
        o.game = std::make_unique<InputTestModule>();
        return std::make_unique<eng::Runtime>(std::move(o));
    }
    kc::TouchInputManager& manager() { return *kc::TouchInputManager::instance; }
    eng::GameObject* obj(const char* n) { return engine.find(n); }

    /// One frame; `input` runs first with the frame's input.
    template <class F>
    void frame(F&& input) {
        runtime->setInputSource([&](eng::Engine& e, double) {
            input(e.input);
            return true;
        });
        runtime->frame(1.0 / 60);
        runtime->setInputSource(nullptr);
    }
    void frame() {
        frame([](eng::Input&) {});
    }
    void touch(int finger, eng::TouchPhase phase, eng::Vec2 at) {
        frame([&](eng::Input& in) { in.touchEvent(finger, phase, at); });
    }
    void mouse(eng::Vec2 at, int button = -1) {  // button: -1 no change, 0 up, 1 down
        frame([&](eng::Input& in) {
            in.setMousePresent(true);
            in.mouseMove(at);
            if (button >= 0) in.mouseButtonEvent(0, button == 1);
        });
    }
    std::vector<std::string> take() {
        auto l = pointerLog();
        pointerLog().clear();
        return l;
    }
};

}  // namespace test
