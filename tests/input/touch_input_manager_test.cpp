// The event orders a receiver sees, handles per pointer, releases and redirects.
#include "engine/render/ui_events.h"
#include "tests/input/input_fixture.h"
#include "tests/support/log_capture.h"

using namespace test;
using eng::TouchPhase;
using V = std::vector<std::string>;

TEST_F(InputTest, MouseMovingOverAThenBSendsOverAndOut) {
    mouse(kA);
    EXPECT_EQ(take(), (V{"A.over#-1"}));
    // Over is sent on entering an object, so staying at the same spot sends nothing. The id -1 is
    // the mouse.
    mouse(kA);
    EXPECT_TRUE(take().empty());
    mouse(kG);
    EXPECT_EQ(take(), (V{"A.out#-1", "G.over#-1"}));
}

TEST_F(InputTest, ATapOnAPlainObjectAndTheTouchEndsWithoutOut) {
    touch(0, TouchPhase::Began, kA);
    EXPECT_EQ(take(), (V{"A.over#0", "A.down#0", "A.pressed#0"}));
    touch(0, TouchPhase::Ended, kA);  // still listed in the frame it ends
    EXPECT_EQ(take(), (V{"A.pressed#0"}));
    // Up and click come one frame after the touch ended, once it is no longer listed. No out event
    // follows, although the pointer is gone.
    frame();
    EXPECT_EQ(take(), (V{"A.up#0", "A.click#0"}));
    frame();
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(manager().inputHandleCount(), 0);
}

TEST_F(InputTest, AGrabFollowsThePointerAndEndsOverAnotherObject) {
    touch(0, TouchPhase::Began, kG);
    EXPECT_EQ(take(),
              (V{"G.over#0", "G.down#0", "G.startGrab#0", "G.pressed#0", "G.updateGrab#0"}));
    // Hover and grab part ways here: A receives over and pressed because it lies under the finger,
    // while G, where the grab began, keeps receiving updateGrab.
    touch(0, TouchPhase::Moved, kA);
    EXPECT_EQ(take(), (V{"G.out#0", "A.over#0", "A.pressed#0", "G.updateGrab#0"}));
    touch(0, TouchPhase::Ended, kA);
    take();
    frame();
    EXPECT_EQ(take(), (V{"A.up#0", "G.endGrab#0"}));  // no click: released elsewhere
}

TEST_F(InputTest, APressOnEmptySpaceSlidingOntoAGrabOnPressedObject) {
    // No receiver is hit on empty space, so the log stays empty and the press can be seen only
    // through the static listener, which is called with a null object.
    int downsToNone = 0;
    int id = kc::TouchInputManager::OnPointerDown.add(
        [&](eng::GameObject* o, kc::InputHandle&) { downsToNone += !o; });
    mouse(kEmpty, 1);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(downsToNone, 1);
    // C gets no down, because the press began elsewhere. It asks for grabs on pressed, so the grab
    // starts from the pressed event instead.
    mouse(kC);
    EXPECT_EQ(take(), (V{"C.over#-1", "C.pressed#-1", "C.startGrab#-1", "C.updateGrab#-1"}));
    kc::TouchInputManager::OnPointerDown.remove(id);
    // With ignorePressedGrab, sliding on does not start a grab.
    mouse(kEmpty, 0);
    take();
    manager().ignorePressedGrab = true;
    mouse(kEmpty, 1);
    mouse(kC);
    EXPECT_EQ(take(), (V{"C.over#-1", "C.pressed#-1"}));
}

TEST_F(InputTest, AOneFrameTouchReportsNoMovementAtItsUp) {
    // Starts at values no check expects, so the zeros compared below must have been written by the
    // listener.
    eng::Vec3 velocityAtUp{9, 9, 9};
    int id = kc::TouchInputManager::OnPointerUp.add(
        [&](eng::GameObject*, kc::InputHandle& h) { velocityAtUp = h.velocity(); });
    // A first touch that moves fast leaves velocities in its pooled handle...
    touch(0, TouchPhase::Began, kA);
    touch(0, TouchPhase::Moved, kG);
    touch(0, TouchPhase::Ended, kG);
    // One frame sends the up event, and the next leaves the handle idle in the pool for the tap
    // that follows.
    frame();
    frame();
    take();
    // ... a later tap reusing that handle starts from rest.
    frame([&](eng::Input& in) {
        // Began and Ended arrive in the same frame, yet the press still gets its over, down and
        // pressed there, and its up only in the next frame.
        in.touchEvent(1, TouchPhase::Began, kA);
        in.touchEvent(1, TouchPhase::Ended, kA);
    });
    EXPECT_EQ(take(), (V{"A.over#1", "A.down#1", "A.pressed#1"}));
    frame();
    EXPECT_EQ(take(), (V{"A.up#1", "A.click#1"}));
    EXPECT_EQ(velocityAtUp, (eng::Vec3{0, 0, 0}));
    kc::TouchInputManager::OnPointerUp.remove(id);
}

TEST_F(InputTest, ReleaseAllWithAFingerDownGivesItANewHandleNextFrame) {
    touch(0, TouchPhase::Began, kG);
    take();
    manager().ReleaseAll();
    touch(0, TouchPhase::Stationary, kG);
    // A release is an ordinary end of the press for the receiver, with click and endGrab included,
    // even though the finger is still down.
    EXPECT_EQ(take(), (V{"G.up#0", "G.click#0", "G.endGrab#0"}));
    EXPECT_EQ(manager().inputHandleCount(), 0);  // removed at the end of that frame
    // The finger reports Stationary, not Began, but with no handle left it is treated as a new
    // press, down and startGrab included.
    touch(0, TouchPhase::Stationary, kG);
    EXPECT_EQ(take(),
              (V{"G.over#0", "G.down#0", "G.startGrab#0", "G.pressed#0", "G.updateGrab#0"}));
}

TEST_F(InputTest, ReleaseAllOnTheMouseReleasesOnceUntilTheButtonIsPressedAgain) {
    mouse(kA, 1);
    take();
    manager().ReleaseAll();
    mouse(kA);
    EXPECT_EQ(take(), (V{"A.up#-1", "A.click#-1"}));
    mouse(kA);
    mouse(kA);
    EXPECT_TRUE(take().empty());  // still held: no down, no pressed
    // Unlike a finger, a held mouse button does not press again by itself. Over is missing from
    // the events below because the pointer never left A.
    mouse(kA, 0);
    mouse(kA, 1);
    EXPECT_EQ(take(), (V{"A.down#-1", "A.pressed#-1"}));
}

TEST_F(InputTest, TwoFingersOnOneGrabbableObjectEachSendTheirOwnEvents) {
    // Pressed events are switched off to keep the expected lists short.
    obj("G")->getComponent<PointerLog>()->logPressed = false;
    frame([&](eng::Input& in) {
        in.touchEvent(0, TouchPhase::Began, kG);
        in.touchEvent(1, TouchPhase::Began, kG + eng::Vec2{10, 0});
    });
    // The pointers are handled one after the other: all events of finger 0 come before the first
    // of finger 1.
    EXPECT_EQ(take(), (V{"G.over#0", "G.down#0", "G.startGrab#0", "G.updateGrab#0", "G.over#1",
                         "G.down#1", "G.startGrab#1", "G.updateGrab#1"}));
    EXPECT_EQ(kc::TouchInputManager::firstInput()->inputId, 1);  // shortcuts follow the newest
    frame([&](eng::Input& in) {
        in.touchEvent(0, TouchPhase::Ended, kG);
        in.touchEvent(1, TouchPhase::Ended, kG);
    });
    // Counted instead of compared as a whole list, since what matters is that each grab is updated
    // once, not how the two mix.
    auto both = take();
    EXPECT_EQ(std::count(both.begin(), both.end(), "G.updateGrab#0"), 1);
    EXPECT_EQ(std::count(both.begin(), both.end(), "G.updateGrab#1"), 1);
    frame();
    auto ends = take();
    EXPECT_EQ(std::count(ends.begin(), ends.end(), "G.endGrab#0"), 1);
    EXPECT_EQ(std::count(ends.begin(), ends.end(), "G.endGrab#1"), 1);
}

TEST_F(InputTest, TheSixthPointerTakesANewHandleObjectNumberedAgain) {
    eng::GameObject* pool = manager().gameObject().find("Pool");
    ASSERT_NE(pool, nullptr);
    // The pool starts with five copies, "Input Handle 0" to "Input Handle 4", so the sixth finger
    // below is the first to need a new one.
    EXPECT_EQ(pool->childCount(), 5u);
    EXPECT_NE(pool->find("Input Handle 4"), nullptr);
    frame([&](eng::Input& in) {
        for (int f = 0; f < 6; ++f)
            in.touchEvent(f, TouchPhase::Began, kEmpty + eng::Vec2{float(f) * 5, 0});
    });
    EXPECT_EQ(manager().inputHandleCount(), 6);
    // A new copy is numbered by how many idle ones are left. With all five in use that is none, so
    // the name "Input Handle 0" appears twice.
    EXPECT_EQ(manager().GetInputHandleByFingerId(5)->gameObject().name(), "Input Handle 0");
    EXPECT_EQ(manager().GetInputHandleByFingerId(0)->gameObject().name(),
              "Input Handle 4");  // last in, first out
    // An unknown raw id throws, whereas the lookup by finger id returns null for a pointer it does
    // not have.
    EXPECT_THROW(manager().GetInputHandleByRawId(6), eng::Error);
}

TEST_F(InputTest, ATouchOnAComputerWithAMouseRemovesTheMouseHandleSilently) {
    mouse(kA, 1);
    take();
    frame([&](eng::Input& in) { in.touchEvent(0, TouchPhase::Began, kG); });
    // The mouse handle still updates in this frame; it is gone after it, without an up event.
    EXPECT_EQ(take(), (V{"A.pressed#-1", "G.over#0", "G.down#0", "G.startGrab#0", "G.pressed#0",
                         "G.updateGrab#0"}));
    EXPECT_EQ(manager().GetInputHandleByFingerId(-1), nullptr);
    frame([&](eng::Input& in) { in.touchEvent(0, TouchPhase::Stationary, kG); });
    for (auto& l : take()) EXPECT_EQ(l.find("#-1"), std::string::npos) << l;
}

TEST_F(InputTest, RedirectsSendTheTargetTheEventsOrNothing) {
    // The press lands on the redirecting object, but the events carry the name of its target, Far.
    touch(0, TouchPhase::Began, kRedirected);
    EXPECT_EQ(take(), (V{"Far.over#0", "Far.down#0", "Far.pressed#0"}));
    touch(1, TouchPhase::Began, kDeadEnd);
    auto l = take();
    // The dead end itself must receive nothing.
    for (auto& e : l) EXPECT_EQ(e.find("Dead End"), std::string::npos) << e;
}

TEST_F(InputTest, InRaycast3DModeWorldObjectsAreNeverHit) {
    manager().raycastMode = kc::TouchInputManager::RaycastMode::Raycast3D;
    // The same touch on A sends over, down and pressed in the default mode.
    touch(0, TouchPhase::Began, kA);
    EXPECT_TRUE(take().empty());
}

TEST_F(InputTest, HandlesFollowThePointerOnTheInputPlaneAndShortcutsWithoutPointers) {
    // Without pointers the shortcut returns the origin and does not fail.
    EXPECT_EQ(kc::TouchInputManager::worldPos(), (eng::Vec3{0, 0, 0}));
    // px(1, 2) is pixel (712, 504), and the handle must turn it back into world position (1, 2) on
    // the plane z = 0.
    touch(0, TouchPhase::Began, px(1, 2));
    eng::Vec3 p = kc::TouchInputManager::worldPos();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    EXPECT_TRUE(kc::TouchInputManager::IsPointerDown());
    touch(0, TouchPhase::Moved, px(2, 2));
    // IsPointerDown holds only in the frame the press begins, while IsPointerPressed stays true as
    // the finger moves.
    EXPECT_FALSE(kc::TouchInputManager::IsPointerDown());
    EXPECT_TRUE(kc::TouchInputManager::IsPointerPressed());
    EXPECT_NEAR(kc::TouchInputManager::firstInput()->velocity().x, 60, 1e-2);  // 1 unit in 1/60 s
}

TEST_F(InputTest, AFailingReceiverIsLoggedAndTheOthersStillHearOfIt) {
    obj("A")->getComponent<ThrowOnDown>()->armed = true;
    test::LogCapture log(eng::LogLevel::Error);
    auto& errors = log.lines;
    int heard = 0;
    int id = kc::TouchInputManager::OnPointerDown.add([&](eng::GameObject*, kc::InputHandle&) {
        // Counted before the throw, so heard reaches 2 only if the second listener is called after
        // the first one failed.
        ++heard;
        throw std::runtime_error("listener failed");
    });
    int id2 = kc::TouchInputManager::OnPointerDown.add(
        [&](eng::GameObject*, kc::InputHandle&) { ++heard; });
    touch(0, TouchPhase::Began, kA);
    // The listener lists are static and outlive the test, and these lambdas refer to its locals.
    // They are removed before the ASSERT below, which could leave the test early.
    kc::TouchInputManager::OnPointerDown.remove(id);
    kc::TouchInputManager::OnPointerDown.remove(id2);
    EXPECT_EQ(heard, 2);
    // One error from the ThrowOnDown component and one from the first listener, logged in that
    // order.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("receiver failed (in OnPointerDown of ThrowOnDown on 'A')"),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("listener failed"), std::string::npos);
    // PointerLog sits on the same object as the failing receiver and must still get its down.
    EXPECT_NE(std::find(pointerLog().begin(), pointerLog().end(), "A.down#0"), pointerLog().end());
}

TEST_F(InputTest, AClickableInterfaceElementTakesThePointerAPlainPictureDoesNot) {
    // This point lies over both the button and a corner of A, and the interface element wins.
    touch(0, TouchPhase::Began, kUIButton);
    EXPECT_EQ(take(),
              (V{"UIButton.over#0", "UIButton.down#0", "UIButton.pressed#0"}));  // A gets nothing
    touch(1, TouchPhase::Began, kUIPicture);
    auto l = take();
    EXPECT_NE(std::find(l.begin(), l.end(), "G.down#1"), l.end());
    for (auto& e : l) EXPECT_EQ(e.find("UIPicture"), std::string::npos) << e;
    // A button that is not interactable is passed over like a picture.
    obj("UIButton")->getComponent<eng::ui::Button>()->interactable = false;
    // A third finger is used, because the first two are still down.
    touch(2, TouchPhase::Began, kUIButton);
    l = take();
    EXPECT_NE(std::find(l.begin(), l.end(), "A.down#2"), l.end());
}

TEST_F(InputTest, ListenerChangesDuringADispatchTakeEffectAfterItAndGoneReceiversAreSkipped) {
    using M = kc::TouchInputManager;
    int first = 0, added = 0;
    int addedId = 0, selfId = 0;
    // The lambda captures selfId by reference, since the id is known only once add has returned.
    selfId = M::OnPointerDown.add([&](eng::GameObject*, kc::InputHandle&) {
        ++first;
        M::OnPointerDown.remove(selfId);  // still called for the rest of this dispatch's list
        addedId = M::OnPointerDown.add([&](eng::GameObject*, kc::InputHandle&) { ++added; });
    });
    // The receiver on G destroys G's second receiver while the event is being delivered.
    auto* second = obj("G")->addComponent<PointerLog>();
    int secondCalls = 0;
    // Over is sent before down, so the second PointerLog on G is already destroyed when the down
    // event reaches that object.
    int killer = M::OnPointerOver.add([&](eng::GameObject* o, kc::InputHandle&) {
        if (o == obj("G")) engine.destroy(second);
    });
    touch(0, TouchPhase::Began, kG);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(added, 0);  // added during the dispatch: not called in it
    auto l = take();
    for (auto& e : l)
        if (e == "G.down#0") ++secondCalls;
    EXPECT_EQ(secondCalls, 1);  // the first receiver only; the destroyed one is skipped
    // A new press is a new dispatch: the listener that removed itself is gone, and the one it
    // added is called for the first time.
    touch(1, TouchPhase::Began, kA);
    EXPECT_EQ(first, 1);  // removed itself
    EXPECT_EQ(added, 1);
    M::OnPointerDown.remove(addedId);
    M::OnPointerOver.remove(killer);
}
