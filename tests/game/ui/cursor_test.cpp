// The cursor manager and its markers on a real scene: the input manager finds what the mouse
// (or a touch) is over, the manager picks the picture late in the frame, and the render system
// turns the built cursor art into the engine's cursor pictures.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "game/ui/cursor_manager.h"
#include "game/ui/cursor_markers.h"
#include "input/pointer_events.h"
#include "input/touch_input_manager.h"
#include "tests/game/game_test_module.h"
#include "tests/support/log_capture.h"

namespace test {

/// Makes its object draggable, so that a pointer going down on it grabs it.
class CursorTestDraggable : public eng::Component, public kc::ICustomPointerGrabEvent {
    KC_COMPONENT(CursorTestDraggable)
public:
    // The grab callbacks can stay empty: the tests look at which object is held, not at its
    // movement. The object therefore stays at kGrab even while the pointer drags away from it.
    void OnStartGrab(kc::InputHandle&) override {}
    void OnUpdateGrab(kc::InputHandle&) override {}
    void OnEndGrab(kc::InputHandle&) override {}
    bool grabEnabled() const override { return true; }
};
// Stands outside the unnamed namespace below, which gives it external linkage, so another source
// file can declare and call it.
void registerCursorTestDraggable(eng::TypeRegistry& registry) {
    eng::registerComponents<CursorTestDraggable>(registry);
}

namespace {

/// Pixel positions of the stage (72 pixels per unit, origin at the screen's centre).
eng::Vec2 px(float x, float y) {
    // For example px(-6, 0) is 640 - 432 = 208 across and 360 up, and px(0, -4) is (640, 72).
    return {640 + x * 72, 360 + y * 72};
}
const eng::Vec2 kEmpty = px(0, -4), kPlain = px(-6, 0), kPoint = px(-2, 0), kGrab = px(2, 0),
                kGrabOff = px(6, 0);
// Apart from kUIOff, the interface points share y = 650, well above the world points at y = 360
// and 72, so the two kinds don't cover each other. kUIOff equals px(-6, 0), which is kPlain.
const eng::Vec2 kUILeft{100, 650}, kUIRight{250, 650}, kUINormal{400, 650}, kUIGrab{550, 650},
    kUIButton{700, 650}, kUIOff{208, 360};  // UIOff lies over Plain

// Starts a runtime with the cursor stage for each test. Members are initialised in the order they
// are declared, so the runtime must stay first: the two references are taken from it and are valid
// only while it lives.
class CursorTest : public ::testing::Test {
protected:
    std::unique_ptr<eng::Runtime> runtime;
    eng::Engine& engine;
    eng::RenderSystem& render;

    CursorTest() : runtime(makeRuntime()), engine(runtime->engine()), render(*runtime->render()) {
        EXPECT_TRUE(runtime->start()) << runtime->error();
        engine.scenes.setActiveScene(engine.scenes.loadSceneNow("cursor_stage.json"));
        // Runs a first frame with the mouse over empty space, so each test begins from the same
        // pointer state.
        mouse(kEmpty);
    }
    static std::unique_ptr<eng::Runtime> makeRuntime() {
        eng::RuntimeOptions o = gameTestOptions(
            {std::string(KC_TEST_DATA) + "/../ui/cursor_data", KC_CONTENT_BUILD_DIR},
            {"cursor_main.json", "cursor_stage.json"});
        o.loadArt = true;  // the cursor pictures are the built art's
        return std::make_unique<eng::Runtime>(std::move(o));
    }

    // Dereferences the instance unchecked, so it may be called only while the "Cursors" object
    // exists. The test that destroys that object never calls this or shown().
    kc::CursorManager& manager() { return *kc::CursorManager::instance; }
    eng::GameObject* obj(const char* name) { return engine.find(name); }

    // Runs one frame with the given input fed in through a temporary input source. The source must
    // be cleared afterwards, because its lambda refers to this call's own argument.
    void frame(const std::function<void(eng::Input&)>& input = [](eng::Input&) {}) {
        runtime->setInputSource([&](eng::Engine& e, double) {
            input(e.input);
            return true;
        });
        runtime->frame(1.0 / 60);
        runtime->setInputSource(nullptr);
    }
    void mouse(eng::Vec2 at, int button = -1) {  // button: -1 no change, 0 up, 1 down
        frame([&](eng::Input& in) {
            in.setMousePresent(true);
            in.mouseMove(at);
            // With -1 no button event is sent and the button stays as it was, which is how a drag
            // is made: press with 1, then move with -1.
            if (button >= 0) in.mouseButtonEvent(0, button == 1);
        });
    }
    /// The sprite of the picture chosen by the last frame.
    std::string shown() {
        // There may be no current picture, as after a frame in which choosing failed. A readable
        // word then lets the comparison fail with a message instead of following a null pointer.
        const kc::CursorDef* d = manager().current();
        return d ? d->texture : "(none)";
    }
};

// Asks Choose directly, with no frames or pointer search between, so each row depends only on the
// held object, the object under the pointer and the button.
TEST_F(CursorTest, ChooseFollowsTheTableFromTheTop) {
    // Bare objects carrying exactly the markers each row needs.
    auto make = [&](const char* name, std::function<void(eng::GameObject&)> add) {
        eng::GameObject* o = engine.createObject(name);
        add(*o);
        return o;
    };
    auto* plain = make("bare", [](auto&) {});
    // The lambda's parameter is auto, which makes the call depend on a template parameter, so the
    // "template" keyword is needed before addComponent<...>.
    auto* grab = make("grab", [](auto& o) { o.template addComponent<kc::CursorGrab>(); });
    auto* grabOff = make(
        "grabOff", [](auto& o) { o.template addComponent<kc::CursorGrab>()->setEnabled(false); });
    auto* point = make("point", [](auto& o) { o.template addComponent<kc::CursorPoint>(); });
    // The point marker is added first, so the grab marker's win in the table can't come from being
    // the first one added.
    auto* both = make("both", [](auto& o) {
        o.template addComponent<kc::CursorPoint>();
        o.template addComponent<kc::CursorGrab>();
    });
    auto ui = [&](kc::CursorType t, bool enabled = true) {
        return make("ui", [&](auto& o) {
            auto* u = o.template addComponent<kc::UICursorOverride>();
            u->type = t;
            u->setEnabled(enabled);
        });
    };
    auto* uiNormal = ui(kc::CursorType::Normal);
    auto* uiPointer = ui(kc::CursorType::Pointer);
    auto* uiGrab = ui(kc::CursorType::Grab);
    auto* uiLeft = ui(kc::CursorType::Left);
    auto* uiRight = ui(kc::CursorType::Right);
    auto* uiLeftOff = ui(kc::CursorType::Left, false);

    struct Row {
        const char* what;
        eng::GameObject* grabbed;
        eng::GameObject* over;
        const char* up;    // button up
        const char* held;  // button held
    };
    // The held object in the first rows is the bare one: holding anything gives the grab pictures,
    // whatever its markers. Objects without an override show the pointer pictures unless a grab
    // marker is present, and both kinds of marker count even when disabled, as the table's results
    // show.
    const Row rows[] = {
        {"holding, over nothing", plain, nullptr, "cursor_grab", "cursor_grabbed"},
        {"holding wins over a point marker", plain, point, "cursor_grab", "cursor_grabbed"},
        {"holding wins over a Left override", plain, uiLeft, "cursor_grab", "cursor_grabbed"},
        {"over nothing", nullptr, nullptr, "cursor_normal", "cursor_normal"},
        {"grab marker", nullptr, grab, "cursor_grab", "cursor_grabbed"},
        {"disabled grab marker", nullptr, grabOff, "cursor_grab", "cursor_grabbed"},
        {"grab marker wins over point marker", nullptr, both, "cursor_grab", "cursor_grabbed"},
        {"point marker", nullptr, point, "cursor_pointer", "cursor_pointer_pressed"},
        {"no marker at all", nullptr, plain, "cursor_pointer", "cursor_pointer_pressed"},
        {"override Normal", nullptr, uiNormal, "cursor_normal", "cursor_normal"},
        {"override Pointer", nullptr, uiPointer, "cursor_pointer", "cursor_pointer_pressed"},
        {"override Grab", nullptr, uiGrab, "cursor_grab", "cursor_grabbed"},
        {"override Left", nullptr, uiLeft, "cursor_left", "cursor_left"},
        {"override Right", nullptr, uiRight, "cursor_right", "cursor_right"},
        {"disabled override still names its picture", nullptr, uiLeftOff, "cursor_left",
         "cursor_left"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(manager().Choose(r.grabbed, r.over, false).texture, r.up) << r.what;
        EXPECT_EQ(manager().Choose(r.grabbed, r.over, true).texture, r.held) << r.what << ", held";
    }
}

// The steps form one continuous run, as button and grab state carry over from one to the next. The
// draggable pressed at "grabbing it" stays held through both drag steps until the release, so
// steps can't be reordered or dropped singly.
TEST_F(CursorTest, TheMouseMovesThroughThePicturesFrameByFrame) {
    struct Step {
        const char* what;
        eng::Vec2 at;
        int button;
        const char* expected;
    };
    const Step steps[] = {
        {"empty space", kEmpty, -1, "cursor_normal"},
        {"pressing on empty space", kEmpty, 1, "cursor_normal"},
        {"released", kEmpty, 0, "cursor_normal"},
        {"plain collider", kPlain, -1, "cursor_pointer"},
        {"pressing it", kPlain, 1, "cursor_pointer_pressed"},
        {"released on it", kPlain, 0, "cursor_pointer"},
        {"point marker", kPoint, -1, "cursor_pointer"},
        {"disabled grab marker", kGrabOff, -1, "cursor_grab"},
        {"draggable", kGrab, -1, "cursor_grab"},
        {"grabbing it", kGrab, 1, "cursor_grabbed"},
        {"dragging off it onto empty space", kEmpty, -1, "cursor_grabbed"},
        {"dragging over the point marker", kPoint, -1, "cursor_grabbed"},
        {"let go over the point marker", kPoint, 0, "cursor_pointer"},
        {"interface Left", kUILeft, -1, "cursor_left"},
        {"interface Right", kUIRight, -1, "cursor_right"},
        {"interface Normal", kUINormal, -1, "cursor_normal"},
        {"interface Grab", kUIGrab, -1, "cursor_grab"},
        {"plain interface button", kUIButton, -1, "cursor_pointer"},
        {"disabled override: the plain box behind shows", kUIOff, -1, "cursor_pointer"},
    };
    for (const Step& s : steps) {
        mouse(s.at, s.button);
        EXPECT_EQ(shown(), s.expected) << s.what;
        // The engine's picture is the sprite's, set this very frame.
        eng::CursorPicture want = render.cursorPicture(s.expected);
        // The left arrow is set with its hot spot at (4, 24), not the one the render system
        // reports for the sprite. The rest of the picture must still match.
        if (std::string(s.expected) == "cursor_left") want.hotSpot = {4, 24};
        EXPECT_EQ(engine.input.cursor(), want) << s.what;
    }
}

TEST_F(CursorTest, TheCursorIsSetEveryFrameEvenWhenNothingChanged) {
    mouse(kUIRight);
    engine.input.setCursor({});  // as if someone else had changed it
    // No input is fed in, so the pointer rests on the same object and the choice is the same; the
    // picture must be written again all the same.
    frame();
    EXPECT_EQ(engine.input.cursor(), render.cursorPicture("cursor_right"));
}

TEST_F(CursorTest, ATouchLeadsWhileItIsDown) {
    mouse(kUILeft);
    ASSERT_EQ(shown(), "cursor_left");
    frame([](eng::Input& in) { in.touchEvent(5, eng::TouchPhase::Began, kGrab); });
    // The touch holds the draggable; "held" is the mouse's own button, which is up.
    EXPECT_EQ(shown(), "cursor_grab");
    // After the touch ends, two idle frames pass before the check, by which time the mouse, still
    // resting on the Left override, leads again.
    frame([](eng::Input& in) { in.touchEvent(5, eng::TouchPhase::Ended, kGrab); });
    frame();
    frame();
    EXPECT_EQ(shown(), "cursor_left");
}

// A direct call to Choose lets the exception out, while the same fault inside a frame ends as a
// logged error and the runtime goes on. The bad value stays on the object, so only moving the
// mouse elsewhere brings a picture back.
TEST_F(CursorTest, AnOverrideOutsideTheEnumerationFailsThatFrameOnly) {
    mouse(kUIRight);
    eng::CursorPicture before = engine.input.cursor();
    obj("UIGrab")->getComponent<kc::UICursorOverride>()->type = kc::CursorType(9);
    EXPECT_THROW(manager().Choose(nullptr, obj("UIGrab"), false), std::out_of_range);
    {
        LogCapture log(eng::LogLevel::Error);
        mouse(kUIGrab);
        // The log must name both the failing step and the object under the pointer, once each for
        // the single frame run here.
        EXPECT_EQ(log.count("CursorManager.Choose"), 1u);
        EXPECT_EQ(log.count("UIGrab"), 1u);
    }
    // The failing frame leaves the engine's picture as it was, here the right arrow, but the
    // manager no longer reports a current one.
    EXPECT_EQ(engine.input.cursor(), before);
    EXPECT_EQ(manager().current(), nullptr);
    mouse(kUILeft);
    EXPECT_EQ(shown(), "cursor_left");
}

TEST_F(CursorTest, MarkersListTheObjectsTheMouseIsOver) {
    auto names = [](const std::vector<eng::Ref<eng::GameObject>>& l) {
        std::vector<std::string> out;
        // A destroyed object still in a list is written as "(gone)", so a stale entry makes the
        // comparison fail instead of passing unseen.
        for (auto& o : l) out.push_back(o ? o->name() : "(gone)");
        return out;
    };
    using V = std::vector<std::string>;
    mouse(kPoint);
    EXPECT_EQ(names(manager().pointerObjects), V{"Point"});
    // One move does both halves: the point marker must leave its list as the grab marker enters
    // the other.
    mouse(kGrab);
    EXPECT_EQ(names(manager().pointerObjects), V{});
    EXPECT_EQ(names(manager().grabbedObjects), V{"Grab"});

    auto* marker = obj("Grab")->getComponent<kc::CursorGrab>();
    marker->Enter();  // no duplicates
    EXPECT_EQ(names(manager().grabbedObjects), V{"Grab"});
    // Disabling takes effect at once, as the list is read again without a frame between.
    marker->setEnabled(false);
    EXPECT_EQ(names(manager().grabbedObjects), V{});
    // Enabled again under the pointer: no over event comes, the marker enters by itself.
    marker->setEnabled(true);
    EXPECT_EQ(names(manager().grabbedObjects), V{"Grab"});
    // The marker never sees the pointer move away here, so its entry has to go with the object
    // itself.
    engine.destroy(obj("Grab"));
    frame();
    EXPECT_EQ(names(manager().grabbedObjects), V{});
}

TEST_F(CursorTest, MarkersWithoutAManagerDoNothing) {
    engine.destroy(obj("Cursors"));
    frame();
    // Asserted, because the steps below prove nothing if a manager is still there to serve the
    // markers.
    ASSERT_FALSE(kc::CursorManager::instance);
    mouse(kPoint);
    // Pressing on the draggable and releasing over empty space takes the markers through a whole
    // grab without a manager.
    mouse(kGrab, 1);
    mouse(kEmpty, 0);
    obj("Point")->getComponent<kc::CursorPoint>()->Enter();  // must not crash
}

TEST_F(CursorTest, EveryPictureIsDistinctAndAimsInsideItself) {
    const kc::CursorDef* defs[] = {&manager().normalCursor,         &manager().pointerCursor,
                                   &manager().pointerPressedCursor, &manager().grabCursor,
                                   &manager().grabbedCursor,        &manager().leftCursor,
                                   &manager().rightCursor};
    std::set<int> ids;
    for (const kc::CursorDef* d : defs) {
        eng::CursorPicture p = render.cursorPicture(d->texture);
        // An assertion and not an expectation, because the id is used next to look up the bitmap,
        // which is then dereferenced.
        ASSERT_GT(p.id, 0) << d->texture;
        ids.insert(p.id);
        const eng::Bitmap* b = render.cursorBitmap(p.id);
        ASSERT_TRUE(b) << d->texture;
        // Desktop size: 32 source pixels drawn at 1.5.
        EXPECT_EQ(b->width, 48) << d->texture;
        EXPECT_EQ(b->height, 48) << d->texture;
        EXPECT_GE(p.hotSpot.x, 0) << d->texture;
        // Positions count from zero, so a hot spot equal to the width of 48 would already lie
        // outside.
        EXPECT_LT(p.hotSpot.x, b->width) << d->texture;
        EXPECT_GE(p.hotSpot.y, 0) << d->texture;
        EXPECT_LT(p.hotSpot.y, b->height) << d->texture;
        // The hot spot of the arrow is its tip, so the picture starts right there.
        int x = int(p.hotSpot.x), y = int(p.hotSpot.y);
        if (d == &manager().normalCursor) {
            // Looks two pixels in from the tip along both axes and needs a non-zero fourth channel
            // there, so a hot spot set on an empty corner fails.
            EXPECT_GT(b->at(x + 2, y + 2)[3], 0);
        }
    }
    // The set drops repeated ids, so two definitions sharing one picture would leave fewer than
    // seven.
    EXPECT_EQ(ids.size(), 7u);
}

TEST_F(CursorTest, ShowCursorOnlyIfObjectIsActiveFollowsItsTargetsOwnFlag) {
    eng::GameObject* parent = engine.createObject("Parent");
    eng::GameObject* target = engine.createObject("Target", parent);
    eng::GameObject* holder = engine.createObject("Show");
    // The holder is inactive while the component is added and given its target, so the component
    // is first enabled, at setActive(true), with the target already in place.
    holder->setActive(false);
    auto* show = holder->addComponent<kc::ShowCursorOnlyIfObjectIsActive>();
    show->target = target;
    target->setActive(false);
    holder->setActive(true);  // applies when enabled, before any frame
    EXPECT_FALSE(engine.input.cursorVisible());

    struct Row {
        const char* what;
        bool parentActive, targetActive, shown;
    };
    const Row rows[] = {
        {"both active", true, true, true},
        {"target inactive", true, false, false},
        {"only the parent inactive: the target's own flag counts", false, true, true},
        {"both inactive", false, false, false},
    };
    for (const Row& r : rows) {
        parent->setActive(r.parentActive);
        target->setActive(r.targetActive);
        // Changing the flags alone is not enough for the check: the component follows its target
        // as frames run.
        frame();
        EXPECT_EQ(engine.input.cursorVisible(), r.shown) << r.what;
    }
    // The last row left the cursor hidden, so this shows that disabling the component brings it
    // back, and without waiting for a frame.
    show->setEnabled(false);
    EXPECT_TRUE(engine.input.cursorVisible());

    LogCapture log;
    show->target = nullptr;
    show->setEnabled(true);
    frame();
    frame();
    EXPECT_TRUE(engine.input.cursorVisible());
    // Enabling and two frames without a target give one log entry in all, so the message doesn't
    // repeat each frame, and the cursor stays visible.
    EXPECT_EQ(log.count("no target"), 1u);
}

}  // namespace
}  // namespace test
